<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>vellumix::AboutBox</name>
    <message>
        <location filename="../../src/dialogs/about_box.cc" line="+40"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Web :</source>
        <translation>Web :</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email :</source>
        <translation>E-Mail :</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vellumix::AlbumListCommands</name>
    <message>
        <location filename="../../src/app/album_list_commands.cc" line="+60"/>
        <source>Albums : %1   (%2 weeks)</source>
        <translation>Alben : %1   (%2 Wochen)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Could not write the favorites file</source>
        <translation>Die Favoritendatei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The favorites file is not a regular file</source>
        <translation>Die Favoritendatei ist keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The favorites file is locked by another program</source>
        <translation>Die Favoritendatei ist von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+32"/>
        <location line="+29"/>
        <location line="+62"/>
        <source>Files : %1</source>
        <translation>Dateien : %1</translation>
    </message>
</context>
<context>
    <name>vellumix::AlbumTreeModel</name>
    <message>
        <location filename="../../src/library/album_tree_model.cc" line="+45"/>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Latest</source>
        <translation>Neueste</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
</context>
<context>
    <name>vellumix::BrowseController</name>
    <message>
        <location filename="../../src/app/browse_controller.cc" line="+107"/>
        <source>Files : %1</source>
        <translation>Dateien : %1</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Albums : %1</source>
        <translation>Alben : %1</translation>
    </message>
</context>
<context>
    <name>vellumix::ConfigurationDialog</name>
    <message>
        <location filename="../../src/dialogs/configuration_dialog.cc" line="+26"/>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Formats</source>
        <translation>Formate</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Paths</source>
        <translation>Pfade</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Special Folders</source>
        <translation>Sonderordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Naming Scheme</source>
        <translation>Benennungsschema</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Albums</source>
        <translation>Alben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tracks</source>
        <translation>Titel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Covers</source>
        <translation>Cover</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tray</source>
        <translation>Systemleiste</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Vellumix</source>
        <translation>Vellumix</translation>
    </message>
</context>
<context>
    <name>vellumix::ConfigurationPages</name>
    <message>
        <location filename="../../src/dialogs/configuration_pages.cc" line="+133"/>
        <source>Choose the music types to search for:</source>
        <translation>Wählen Sie die Musiktypen, nach denen gesucht wird:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Enter your own file extension:</source>
        <translation>Geben Sie Ihre eigene Dateiendung ein:</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+64"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Add your root music directories or drives to start search(s) from:</source>
        <translation>Fügen Sie Ihre Musik-Stammordner oder Laufwerke hinzu, in denen gesucht wird:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Add folder names you want to separate at the top of the tree.  eg &apos;# Various&apos;, &apos;# OST&apos;</source>
        <translation>Fügen Sie Ordnernamen hinzu, die oben im Baum getrennt angezeigt werden.  z. B. &apos;# Various&apos;, &apos;# OST&apos;</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Do all your albums contain the artist name
  eg. Nirvana - 1991 - Nevermind

		OR

Do you have albums in an Artist directory
  eg. Nirvana \ 1991 - Nevermind</source>
        <translation>Enthalten alle Ihre Alben den Namen des Interpreten
  z. B. Nirvana - 1991 - Nevermind

		ODER

Liegen Ihre Alben in einem Ordner des Interpreten
  z. B. Nirvana \ 1991 - Nevermind</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>What format are your album directories?</source>
        <translation>Welches Format haben Ihre Albumordner?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>  Album title contains artist</source>
        <translation>  Albumtitel enthält Interpret</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>  Albums nested under artist</source>
        <translation>  Alben im Interpretenordner</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Do your music files contain the Artist name?
  eg. Nirvana - 01 - Smells Like Teen Spirit.mp3</source>
        <translation>Enthalten Ihre Musikdateien den Namen des Interpreten?
  z. B. Nirvana - 01 - Smells Like Teen Spirit.mp3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>If not, Vellumix will extract the Artist name from the Album to display track titles.</source>
        <translation>Wenn nicht, entnimmt Vellumix den Namen des Interpreten dem Album, um die Titelnamen anzuzeigen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>What format are your music tracks?</source>
        <translation>Welches Format haben Ihre Musiktitel?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>  Track# - Title</source>
        <translation>  Titelnr. - Titel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>  Artist - Track# - Title</source>
        <translation>  Interpret - Titelnr. - Titel</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Show album covers</source>
        <translation>Albumcover anzeigen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Show thumbnails when artist selected</source>
        <translation>Miniaturen bei gewähltem Interpreten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Thumbnail size</source>
        <translation>Miniaturgröße</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>When clicking on thumbnails</source>
        <translation>Beim Klicken auf Miniaturen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Single click to open album</source>
        <translation>Einfacher Klick öffnet das Album</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Double click to play</source>
        <translation>Doppelklick spielt ab</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Default name of images :</source>
        <translation>Standardname der Bilder :</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Subscription ID :</source>
        <translation>Abonnement-ID :</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Enqueue by default</source>
        <translation>Standardmäßig einreihen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove &apos;The&apos;  from artist name</source>
        <translation>&apos;The&apos; aus dem Interpretennamen entfernen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Remember screen position</source>
        <translation>Bildschirmposition merken</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Minimize to tray</source>
        <translation>In die Systemleiste minimieren</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cache information</source>
        <translation>Cache-Informationen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Vellumix can cache album data to speed up loading time. You can hit Refresh (F5) later if you add more music.</source>
        <translation>Vellumix kann Albumdaten im Cache halten und so schneller laden. Bei neuer Musik: Aktualisieren (F5).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cache album list</source>
        <translation>Albumliste zwischenspeichern</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Right clicking on tray icon should...</source>
        <translation>Rechtsklick auf das Symbol in der Systemleiste soll...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Show popup menu</source>
        <translation>Kontextmenü anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Play a random album</source>
        <translation>Ein zufälliges Album abspielen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Play random tracks</source>
        <translation>Zufällige Titel abspielen</translation>
    </message>
    <message>
        <source>Known formats</source>
        <translation>Bekannte Formate</translation>
    </message>
    <message>
        <source>Formats searched for</source>
        <translation>Gesuchte Formate</translation>
    </message>
    <message>
        <source>Add format</source>
        <translation>Format hinzufügen</translation>
    </message>
    <message>
        <source>Remove format</source>
        <translation>Format entfernen</translation>
    </message>
    <message>
        <source>Your own file extension</source>
        <translation>Eigene Dateiendung</translation>
    </message>
    <message>
        <source>Up to four letters, eg. m4a</source>
        <translation>Bis zu vier Buchstaben, z. B. m4a</translation>
    </message>
    <message>
        <source>Root music folders</source>
        <translation>Stammordner der Musik</translation>
    </message>
    <message>
        <source>Special folders</source>
        <translation>Besondere Ordner</translation>
    </message>
    <message>
        <source>Default name of images</source>
        <translation>Standardname der Bilder</translation>
    </message>
    <message>
        <source>Subscription ID</source>
        <translation>Abonnement-ID</translation>
    </message>
    <message>
        <source>The cover service's access identifier: 20 letters and digits</source>
        <translation>Die Zugangskennung des Cover-Dienstes: 20 Buchstaben und Ziffern</translation>
    </message>
</context>
<context>
    <name>vellumix::CoverDownloadDialog</name>
    <message>
        <location filename="../../src/dialogs/cover_download_dialog.cc" line="+64"/>
        <source>Get Album Cover</source>
        <translation>Albumcover holen</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connecting to %1...</source>
        <translation>Verbinde mit %1...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connected...searching for cover</source>
        <translation>Verbunden...suche Cover</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading cover...</source>
        <translation>Lade Cover herunter...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connection failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No match found</source>
        <translation>Kein Treffer gefunden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No Image Available!</source>
        <translation>Kein Bild verfügbar!</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Wrong Cover?</source>
        <translation>Falsches Cover?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 x %2</source>
        <translation>%1 x %2</translation>
    </message>
    <message>
        <source>Search status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Fortschritt des Herunterladens</translation>
    </message>
    <message>
        <source>Cover found</source>
        <translation>Gefundenes Cover</translation>
    </message>
    <message>
        <source>Cover source</source>
        <translation>Cover-Quelle</translation>
    </message>
    <message>
        <source>Choose another source to search it for the cover</source>
        <translation>Eine andere Quelle wählen, um dort nach dem Cover zu suchen</translation>
    </message>
</context>
<context>
    <name>vellumix::CoverWidget</name>
    <message>
        <location filename="../../src/app/cover_display.cc" line="+22"/>
        <source>%1 x %2  (%3)</source>
        <translation>%1 x %2  (%3)</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Use wheel to size</source>
        <translation>Mit dem Mausrad die Größe ändern</translation>
    </message>
</context>
<context>
    <name>vellumix::ExportCommands</name>
    <message>
        <location filename="../../src/app/export_commands.cc" line="+101"/>
        <location line="+12"/>
        <source>Create list...</source>
        <translation>Liste erstellen...</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>m3u file</source>
        <translation>m3u-Datei</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 already exists.<byte value="xd"/>
Do you want to replace it?</source>
        <translation>%1 existiert bereits.<byte value="xd"/>
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>vellumix::MainWindow</name>
    <message>
        <location filename="../../src/app/library_session.cc" line="+31"/>
        <source>%1 (empty)</source>
        <translation>%1 (leer)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 (not found)</source>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 (no permission to read it)</source>
        <translation>%1 (keine Leseberechtigung)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (cannot be read)</source>
        <translation>%1 (nicht lesbar)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>This root folder could not be searched:</source>
        <translation>Dieser Stammordner konnte nicht durchsucht werden:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>These root folders could not be searched:</source>
        <translation>Diese Stammordner konnten nicht durchsucht werden:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please check that its drive is connected, or change it on the Paths page...</source>
        <translation>Bitte prüfen Sie, ob sein Laufwerk angeschlossen ist, oder ändern Sie ihn auf der Seite Pfade...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please check that their drives are connected, or change them on the Paths page...</source>
        <translation>Bitte prüfen Sie, ob ihre Laufwerke angeschlossen sind, oder ändern Sie sie auf der Seite Pfade...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Total Albums : %1</source>
        <translation>Alben gesamt : %1</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>You haven&apos;t entered any start paths yet...</source>
        <translation>Sie haben noch keine Startpfade eingegeben...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The album cache is damaged: scanning the folders</source>
        <translation>Der Album-Cache ist beschädigt: die Ordner werden durchsucht</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>No files found, please check the formats you have selected...</source>
        <translation>Keine Dateien gefunden, bitte prüfen Sie die gewählten Formate...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>(1 root folder not searched)</source>
        <translation>(1 Stammordner nicht durchsucht)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>(%1 root folders not searched)</source>
        <translation>(%1 Stammordner nicht durchsucht)</translation>
    </message>
    <message>
        <location filename="../../src/app/main_window.cc" line="+115"/>
        <source>Could not write the play queue</source>
        <translation>Die Wiedergabewarteschlange konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unknown player</source>
        <translation>Unbekannter Player</translation>
    </message>
    <message>
        <location line="+236"/>
        <location line="+6"/>
        <source>Oops</source>
        <translation>Hoppla</translation>
    </message>
    <message>
        <location filename="../../src/app/options_commands.cc" line="+52"/>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vellumix registry entries deleted!<byte value="xd"/>
You can now delete the exe.</source>
        <translation>Vellumix-Registrierungseinträge gelöscht!<byte value="xd"/>
Sie können die exe jetzt löschen.</translation>
    </message>
    <message>
        <location filename="../../src/app/playback_commands.cc" line="+98"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The cache data appears to be out of date.<byte value="xd"/>
Do you want to refresh now?</source>
        <translation>Die Cache-Daten scheinen veraltet zu sein.<byte value="xd"/>
Möchten Sie jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>Album tree</source>
        <translation>Albenbaum</translation>
    </message>
    <message>
        <source>Artists and albums; selecting one lists its tracks</source>
        <translation>Interpreten und Alben; eine Auswahl listet ihre Titel</translation>
    </message>
    <message>
        <source>Album list</source>
        <translation>Albenliste</translation>
    </message>
    <message>
        <source>Every album; selecting one lists its tracks</source>
        <translation>Alle Alben; eine Auswahl listet ihre Titel</translation>
    </message>
</context>
<context>
    <name>vellumix::Menus</name>
    <message>
        <location filename="../../src/app/menus.cc" line="+27"/>
        <source>Plain text</source>
        <translation>Nur Text</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tab separated</source>
        <translation>Tabulatorgetrennt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+64"/>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <location line="-62"/>
        <source>Export list</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+65"/>
        <location line="+9"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="-70"/>
        <location line="+46"/>
        <source>Tree View</source>
        <translation>Baumansicht</translation>
    </message>
    <message>
        <location line="-45"/>
        <location line="+46"/>
        <source>List View</source>
        <translation>Listenansicht</translation>
    </message>
    <message>
        <location line="-45"/>
        <source>Jukebox</source>
        <translation>Jukebox</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Expand All</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collapse All</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refresh album list	F5</source>
        <translation>Albumliste aktualisieren	F5</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Back	 Alt+Left Arrow</source>
        <translation>Zurück	 Alt+Left Arrow</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Favorites	 F1</source>
        <translation>Favoriten	 F1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latest	 F2</source>
        <translation>Neueste	 F2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Music	 F3</source>
        <translation>Musik	 F3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Get album cover	 Alt+G</source>
        <translation>Albumcover holen	 Alt+G</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search	 Alt+S</source>
        <translation>Suchen	 Alt+S</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+16"/>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <location line="-15"/>
        <location line="+16"/>
        <source>Enqueue</source>
        <translation>Einreihen</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Random album	F9</source>
        <translation>Zufälliges Album	F9</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Random tracks	F10</source>
        <translation>Zufällige Titel	F10</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+17"/>
        <source>Create playlist</source>
        <translation>Wiedergabeliste erstellen</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Get album cover</source>
        <translation>Albumcover holen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Random Album</source>
        <translation>Zufälliges Album</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Random Tracks</source>
        <translation>Zufällige Titel</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Remove Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increase time</source>
        <translation>Zeitraum verlängern</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Transfer files</source>
        <translation>Dateien übertragen</translation>
    </message>
</context>
<context>
    <name>vellumix::Player</name>
    <message>
        <location filename="../../src/playback/player.h" line="+25"/>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
</context>
<context>
    <name>vellumix::TempFolder</name>
    <message>
        <location filename="../../src/library/temp_folder.cc" line="+76"/>
        <source>No cache: the cache folder cannot be made</source>
        <translation>Kein Cache: der Cache-Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No cache: the cache folder is a link</source>
        <translation>Kein Cache: der Cache-Ordner ist ein Link</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No cache: the cache folder is another user&apos;s</source>
        <translation>Kein Cache: der Cache-Ordner gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No cache: others may write in the cache folder</source>
        <translation>Kein Cache: andere können in den Cache-Ordner schreiben</translation>
    </message>
</context>
<context>
    <name>vellumix::ContentsView</name>
    <message>
        <source>Tracks</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tracks of %1</source>
        <translation>Titel von %1</translation>
    </message>
    <message>
        <source>Enter plays the selected tracks</source>
        <translation>Eingabe spielt die gewählten Titel ab</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Alben</translation>
    </message>
    <message>
        <source>Enter plays the selected albums</source>
        <translation>Eingabe spielt die gewählten Alben ab</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>The albums' covers; Enter plays the selected albums</source>
        <translation>Die Cover der Alben; Eingabe spielt die gewählten Alben ab</translation>
    </message>
</context>
<context>
    <name>vellumix::CoverDisplay</name>
    <message>
        <source>Cover of %1, %2 x %3</source>
        <translation>Cover von %1, %2 x %3</translation>
    </message>
    <message>
        <source>Drag to move, wheel to size, right-click to dock</source>
        <translation>Ziehen zum Verschieben, Mausrad für die Größe, Rechtsklick zum Andocken</translation>
    </message>
</context>
<context>
    <name>vellumix::StatusPanes</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Search albums</source>
        <translation>Alben durchsuchen</translation>
    </message>
    <message>
        <source>Type part of a name and press Enter to list the albums that contain it</source>
        <translation>Einen Teil eines Namens eingeben und Eingabe drücken, um die Alben zu listen, die ihn enthalten</translation>
    </message>
</context>
</TS>
