<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>vellumix::AboutBox</name>
    <message>
        <location filename="../../src/dialogs/about_box.cc" line="+40"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Web :</source>
        <translation>Web :</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email :</source>
        <translation>Courriel :</translation>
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
        <translation>Albums : %1   (%2 semaines)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Could not write the favorites file</source>
        <translation>Impossible d&apos;écrire le fichier des favoris</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The favorites file is not a regular file</source>
        <translation>Le fichier des favoris n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The favorites file is locked by another program</source>
        <translation>Le fichier des favoris est verrouillé par un autre programme</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+32"/>
        <location line="+29"/>
        <location line="+62"/>
        <source>Files : %1</source>
        <translation>Fichiers : %1</translation>
    </message>
</context>
<context>
    <name>vellumix::AlbumTreeModel</name>
    <message>
        <location filename="../../src/library/album_tree_model.cc" line="+45"/>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Latest</source>
        <translation>Récents</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
</context>
<context>
    <name>vellumix::BrowseController</name>
    <message>
        <location filename="../../src/app/browse_controller.cc" line="+107"/>
        <source>Files : %1</source>
        <translation>Fichiers : %1</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Albums : %1</source>
        <translation>Albums : %1</translation>
    </message>
</context>
<context>
    <name>vellumix::ConfigurationDialog</name>
    <message>
        <location filename="../../src/dialogs/configuration_dialog.cc" line="+26"/>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Formats</source>
        <translation>Formats</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Paths</source>
        <translation>Chemins</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Special Folders</source>
        <translation>Dossiers spéciaux</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Naming Scheme</source>
        <translation>Schéma de nommage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Albums</source>
        <translation>Albums</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Covers</source>
        <translation>Pochettes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tray</source>
        <translation>Zone de notification</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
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
        <translation>Choisissez les types de musique à rechercher :</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Enter your own file extension:</source>
        <translation>Saisissez votre propre extension de fichier :</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+64"/>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Add your root music directories or drives to start search(s) from:</source>
        <translation>Ajoutez vos dossiers racines de musique ou vos disques où lancer la recherche :</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Add folder names you want to separate at the top of the tree.  eg &apos;# Various&apos;, &apos;# OST&apos;</source>
        <translation>Ajoutez les noms de dossiers à séparer en haut de l&apos;arbre.  ex. &apos;# Various&apos;, &apos;# OST&apos;</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Do all your albums contain the artist name
  eg. Nirvana - 1991 - Nevermind

		OR

Do you have albums in an Artist directory
  eg. Nirvana \ 1991 - Nevermind</source>
        <translation>Tous vos albums contiennent-ils le nom de l&apos;artiste
  ex. Nirvana - 1991 - Nevermind

		OU

Vos albums sont-ils rangés dans un dossier de l&apos;artiste
  ex. Nirvana \ 1991 - Nevermind</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>What format are your album directories?</source>
        <translation>Quel est le format de vos dossiers d&apos;albums ?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>  Album title contains artist</source>
        <translation>  Titre d&apos;album avec l&apos;artiste</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>  Albums nested under artist</source>
        <translation>  Albums rangés sous l&apos;artiste</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Do your music files contain the Artist name?
  eg. Nirvana - 01 - Smells Like Teen Spirit.mp3</source>
        <translation>Vos fichiers de musique contiennent-ils le nom de l&apos;artiste ?
  ex. Nirvana - 01 - Smells Like Teen Spirit.mp3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>If not, Vellumix will extract the Artist name from the Album to display track titles.</source>
        <translation>Sinon, Vellumix tirera le nom de l&apos;artiste de l&apos;album pour afficher les titres des pistes.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>What format are your music tracks?</source>
        <translation>Quel est le format de vos pistes ?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>  Track# - Title</source>
        <translation>  N° de piste - Titre</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>  Artist - Track# - Title</source>
        <translation>  Artiste - N° de piste - Titre</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Show album covers</source>
        <translation>Afficher les pochettes d&apos;albums</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Show thumbnails when artist selected</source>
        <translation>Afficher les miniatures d&apos;un artiste</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Thumbnail size</source>
        <translation>Taille miniatures</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>When clicking on thumbnails</source>
        <translation>En cliquant sur les miniatures</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Single click to open album</source>
        <translation>Un clic pour ouvrir l&apos;album</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Double click to play</source>
        <translation>Double-clic pour lire</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Default name of images :</source>
        <translation>Nom d&apos;image par défaut :</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Subscription ID :</source>
        <translation>ID d&apos;abonnement :</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Enqueue by default</source>
        <translation>Mettre en file par défaut</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove &apos;The&apos;  from artist name</source>
        <translation>Retirer &apos;The&apos;  du nom de l&apos;artiste</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Remember screen position</source>
        <translation>Retenir la position à l&apos;écran</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Minimize to tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cache information</source>
        <translation>Informations du cache</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Vellumix can cache album data to speed up loading time. You can hit Refresh (F5) later if you add more music.</source>
        <translation>Vellumix peut garder les données des albums en cache pour charger plus vite. Nouvelle musique : Actualiser (F5).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cache album list</source>
        <translation>Mettre en cache la liste des albums</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Right clicking on tray icon should...</source>
        <translation>Un clic droit sur l&apos;icône de notification doit...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Show popup menu</source>
        <translation>Afficher le menu contextuel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Play a random album</source>
        <translation>Lire un album au hasard</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Play random tracks</source>
        <translation>Lire des pistes au hasard</translation>
    </message>
    <message>
        <source>Known formats</source>
        <translation>Formats connus</translation>
    </message>
    <message>
        <source>Formats searched for</source>
        <translation>Formats recherchés</translation>
    </message>
    <message>
        <source>Add format</source>
        <translation>Ajouter le format</translation>
    </message>
    <message>
        <source>Remove format</source>
        <translation>Retirer le format</translation>
    </message>
    <message>
        <source>Your own file extension</source>
        <translation>Votre propre extension de fichier</translation>
    </message>
    <message>
        <source>Up to four letters, eg. m4a</source>
        <translation>Quatre lettres au plus, par ex. m4a</translation>
    </message>
    <message>
        <source>Root music folders</source>
        <translation>Dossiers racine de la musique</translation>
    </message>
    <message>
        <source>Special folders</source>
        <translation>Dossiers spéciaux</translation>
    </message>
    <message>
        <source>Default name of images</source>
        <translation>Nom par défaut des images</translation>
    </message>
    <message>
        <source>Subscription ID</source>
        <translation>Identifiant d’abonnement</translation>
    </message>
    <message>
        <source>The cover service's access identifier: 20 letters and digits</source>
        <translation>L’identifiant d’accès du service de pochettes : 20 lettres et chiffres</translation>
    </message>
</context>
<context>
    <name>vellumix::CoverDownloadDialog</name>
    <message>
        <location filename="../../src/dialogs/cover_download_dialog.cc" line="+64"/>
        <source>Get Album Cover</source>
        <translation>Obtenir la pochette</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connecting to %1...</source>
        <translation>Connexion à %1...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connected...searching for cover</source>
        <translation>Connecté...recherche de la pochette</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading cover...</source>
        <translation>Téléchargement de la pochette...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>No match found</source>
        <translation>Aucune correspondance trouvée</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No Image Available!</source>
        <translation>Aucune image disponible !</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Wrong Cover?</source>
        <translation>Mauvaise pochette ?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 x %2</source>
        <translation>%1 x %2</translation>
    </message>
    <message>
        <source>Search status</source>
        <translation>État de la recherche</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Progression du téléchargement</translation>
    </message>
    <message>
        <source>Cover found</source>
        <translation>Pochette trouvée</translation>
    </message>
    <message>
        <source>Cover source</source>
        <translation>Source de la pochette</translation>
    </message>
    <message>
        <source>Choose another source to search it for the cover</source>
        <translation>Choisir une autre source où chercher la pochette</translation>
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
        <translation>Molette pour redimensionner</translation>
    </message>
</context>
<context>
    <name>vellumix::ExportCommands</name>
    <message>
        <location filename="../../src/app/export_commands.cc" line="+101"/>
        <location line="+12"/>
        <source>Create list...</source>
        <translation>Créer une liste...</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>m3u file</source>
        <translation>Fichier m3u</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Text file</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 already exists.<byte value="xd"/>
Do you want to replace it?</source>
        <translation>%1 existe déjà.<byte value="xd"/>
Voulez-vous le remplacer ?</translation>
    </message>
</context>
<context>
    <name>vellumix::MainWindow</name>
    <message>
        <location filename="../../src/app/library_session.cc" line="+31"/>
        <source>%1 (empty)</source>
        <translation>%1 (vide)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 (not found)</source>
        <translation>%1 (introuvable)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 (no permission to read it)</source>
        <translation>%1 (pas le droit de le lire)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (cannot be read)</source>
        <translation>%1 (illisible)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>This root folder could not be searched:</source>
        <translation>Ce dossier racine n&apos;a pas pu être parcouru :</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>These root folders could not be searched:</source>
        <translation>Ces dossiers racines n&apos;ont pas pu être parcourus :</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please check that its drive is connected, or change it on the Paths page...</source>
        <translation>Vérifiez que son disque est branché, ou changez-le à la page Chemins...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please check that their drives are connected, or change them on the Paths page...</source>
        <translation>Vérifiez que leurs disques sont branchés, ou changez-les à la page Chemins...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Total Albums : %1</source>
        <translation>Total des albums : %1</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>You haven&apos;t entered any start paths yet...</source>
        <translation>Vous n&apos;avez encore saisi aucun chemin de départ...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The album cache is damaged: scanning the folders</source>
        <translation>Le cache des albums est endommagé : parcours des dossiers</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>No files found, please check the formats you have selected...</source>
        <translation>Aucun fichier trouvé, vérifiez les formats choisis...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>(1 root folder not searched)</source>
        <translation>(1 dossier racine non parcouru)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>(%1 root folders not searched)</source>
        <translation>(%1 dossiers racines non parcourus)</translation>
    </message>
    <message>
        <location filename="../../src/app/main_window.cc" line="+115"/>
        <source>Could not write the play queue</source>
        <translation>Impossible d&apos;écrire la file de lecture</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Unknown player</source>
        <translation>Lecteur inconnu</translation>
    </message>
    <message>
        <location line="+236"/>
        <location line="+6"/>
        <source>Oops</source>
        <translation>Oups</translation>
    </message>
    <message>
        <location filename="../../src/app/options_commands.cc" line="+52"/>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vellumix registry entries deleted!<byte value="xd"/>
You can now delete the exe.</source>
        <translation>Entrées de registre de Vellumix supprimées !<byte value="xd"/>
Vous pouvez maintenant supprimer l&apos;exe.</translation>
    </message>
    <message>
        <location filename="../../src/app/playback_commands.cc" line="+98"/>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The cache data appears to be out of date.<byte value="xd"/>
Do you want to refresh now?</source>
        <translation>Les données du cache semblent périmées.<byte value="xd"/>
Voulez-vous actualiser maintenant ?</translation>
    </message>
    <message>
        <source>Album tree</source>
        <translation>Arbre des albums</translation>
    </message>
    <message>
        <source>Artists and albums; selecting one lists its tracks</source>
        <translation>Artistes et albums ; en choisir un liste ses pistes</translation>
    </message>
    <message>
        <source>Album list</source>
        <translation>Liste des albums</translation>
    </message>
    <message>
        <source>Every album; selecting one lists its tracks</source>
        <translation>Tous les albums ; en choisir un liste ses pistes</translation>
    </message>
</context>
<context>
    <name>vellumix::Menus</name>
    <message>
        <location filename="../../src/app/menus.cc" line="+27"/>
        <source>Plain text</source>
        <translation>Texte brut</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tab separated</source>
        <translation>Séparé par des tabulations</translation>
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
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <location line="-62"/>
        <source>Export list</source>
        <translation>Exporter la liste</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+65"/>
        <location line="+9"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location line="-70"/>
        <location line="+46"/>
        <source>Tree View</source>
        <translation>Vue en arbre</translation>
    </message>
    <message>
        <location line="-45"/>
        <location line="+46"/>
        <source>List View</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <location line="-45"/>
        <source>Jukebox</source>
        <translation>Jukebox</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Expand All</source>
        <translation>Tout déplier</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Collapse All</source>
        <translation>Tout replier</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refresh album list	F5</source>
        <translation>Actualiser la liste des albums	F5</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Back	 Alt+Left Arrow</source>
        <translation>Retour	 Alt+Left Arrow</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Favorites	 F1</source>
        <translation>Favoris	 F1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latest	 F2</source>
        <translation>Récents	 F2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Music	 F3</source>
        <translation>Musique	 F3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Get album cover	 Alt+G</source>
        <translation>Obtenir la pochette	 Alt+G</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search	 Alt+S</source>
        <translation>Rechercher	 Alt+S</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+16"/>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <location line="-15"/>
        <location line="+16"/>
        <source>Enqueue</source>
        <translation>Mettre en file</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Random album	F9</source>
        <translation>Album au hasard	F9</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Random tracks	F10</source>
        <translation>Pistes au hasard	F10</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+17"/>
        <source>Create playlist</source>
        <translation>Créer une liste de lecture</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Add to Favorites</source>
        <translation>Ajouter aux Favoris</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Get album cover</source>
        <translation>Obtenir la pochette</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Random Album</source>
        <translation>Album au hasard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Random Tracks</source>
        <translation>Pistes au hasard</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Go</source>
        <translation>&amp;Naviguer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Play</source>
        <translation>&amp;Lecture</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Remove Favorites</source>
        <translation>Retirer des Favoris</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increase time</source>
        <translation>Allonger la période</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Transfer files</source>
        <translation>Transférer les fichiers</translation>
    </message>
</context>
<context>
    <name>vellumix::Player</name>
    <message>
        <location filename="../../src/playback/player.h" line="+25"/>
        <source>&amp;Play</source>
        <translation>&amp;Lecture</translation>
    </message>
</context>
<context>
    <name>vellumix::TempFolder</name>
    <message>
        <location filename="../../src/library/temp_folder.cc" line="+76"/>
        <source>No cache: the cache folder cannot be made</source>
        <translation>Pas de cache : le dossier du cache ne peut pas être créé</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No cache: the cache folder is a link</source>
        <translation>Pas de cache : le dossier du cache est un lien</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No cache: the cache folder is another user&apos;s</source>
        <translation>Pas de cache : le dossier du cache appartient à un autre utilisateur</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No cache: others may write in the cache folder</source>
        <translation>Pas de cache : d&apos;autres peuvent écrire dans le dossier du cache</translation>
    </message>
</context>
<context>
    <name>vellumix::ContentsView</name>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Tracks of %1</source>
        <translation>Pistes de %1</translation>
    </message>
    <message>
        <source>Enter plays the selected tracks</source>
        <translation>Entrée lit les pistes sélectionnées</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Enter plays the selected albums</source>
        <translation>Entrée lit les albums sélectionnés</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>The albums' covers; Enter plays the selected albums</source>
        <translation>Les pochettes des albums ; Entrée lit les albums sélectionnés</translation>
    </message>
</context>
<context>
    <name>vellumix::CoverDisplay</name>
    <message>
        <source>Cover of %1, %2 x %3</source>
        <translation>Pochette de %1, %2 x %3</translation>
    </message>
    <message>
        <source>Drag to move, wheel to size, right-click to dock</source>
        <translation>Glisser pour déplacer, molette pour la taille, clic droit pour ancrer</translation>
    </message>
</context>
<context>
    <name>vellumix::StatusPanes</name>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Search albums</source>
        <translation>Rechercher des albums</translation>
    </message>
    <message>
        <source>Type part of a name and press Enter to list the albums that contain it</source>
        <translation>Saisir une partie d’un nom et appuyer sur Entrée pour lister les albums qui le contiennent</translation>
    </message>
</context>
</TS>
