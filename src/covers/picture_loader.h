// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes pictures on worker threads and hands them to the thread that owns
// the loader. A picture file can block (a FIFO, a stalled network mount), so
// nothing here ever waits on one without bound: a loader going away with a
// decode still running abandons it.
#ifndef VELLUMIX_COVERS_PICTURE_LOADER_H_
#define VELLUMIX_COVERS_PICTURE_LOADER_H_

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class QThreadPool;

namespace vellumix {

class PictureLoader : public QObject {
  Q_OBJECT

 public:
  explicit PictureLoader(int threads, QObject* parent = nullptr);
  // Drops what is queued, waits a moment for running decodes and abandons
  // those still running; their results are never delivered.
  ~PictureLoader() override;

  // Runs `decode` on a worker, then `deliver` with its picture on this
  // object's thread, unless Cancel() or the loader's end came first.
  void Load(std::function<QImage()> decode,
            std::function<void(const QImage&)> deliver);

  // Forgets every load asked for so far: the queued ones do not start and
  // the running ones deliver nothing.
  void Cancel();

  // Loads asked for and not yet delivered or cancelled.
  int pending() const { return pending_; }

 private:
  struct Shared;

  std::shared_ptr<Shared> shared_;
  QThreadPool* pool_;
  int pending_ = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_PICTURE_LOADER_H_
