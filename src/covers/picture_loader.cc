// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/picture_loader.h"

#include <QMetaObject>
#include <QThreadPool>
#include <mutex>

#include "common/idle_threads.h"

namespace vellumix {
namespace {

// Long enough for a decode under way to end, short enough not to be felt
// at exit.
constexpr int kEndWaitMs = 250;

}  // namespace

// What the workers share with the loader; it outlives an abandoned pool.
struct PictureLoader::Shared {
  std::mutex lock;
  PictureLoader* owner = nullptr;  // null once the loader has gone
  int generation = 0;
};

PictureLoader::PictureLoader(int threads, QObject* parent)
    : QObject(parent),
      shared_(std::make_shared<Shared>()),
      pool_(new QThreadPool) {
  shared_->owner = this;
  pool_->setMaxThreadCount(threads);
  pool_->setExpiryTimeout(kIdleThreadMs);
}

PictureLoader::~PictureLoader() {
  {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->owner = nullptr;
  }
  pool_->clear();
  // A pool whose worker still blocks is left to end with the process;
  // deleting it would wait for that worker.
  if (pool_->waitForDone(kEndWaitMs)) delete pool_;
}

void PictureLoader::Load(std::function<QImage()> decode,
                         std::function<void(const QImage&)> deliver) {
  int generation;
  {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    generation = shared_->generation;
  }
  ++pending_;
  pool_->start([shared = shared_, generation, decode = std::move(decode),
                deliver = std::move(deliver)]() mutable {
    {
      const std::lock_guard<std::mutex> guard(shared->lock);
      if (shared->owner == nullptr || shared->generation != generation) return;
    }
    QImage picture = decode();
    // Posted under the lock, so the loader cannot go between the check and
    // the post; Qt drops events of a receiver deleted later.
    const std::lock_guard<std::mutex> guard(shared->lock);
    PictureLoader* owner = shared->owner;
    if (owner == nullptr || shared->generation != generation) return;
    QMetaObject::invokeMethod(
        owner,
        [owner, shared, generation, picture = std::move(picture),
         deliver = std::move(deliver)] {
          {
            const std::lock_guard<std::mutex> check(shared->lock);
            if (shared->generation != generation) return;
          }
          --owner->pending_;
          deliver(picture);
        },
        Qt::QueuedConnection);
  });
}

void PictureLoader::Cancel() {
  {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    ++shared_->generation;
  }
  pool_->clear();
  pending_ = 0;
}

}  // namespace vellumix
