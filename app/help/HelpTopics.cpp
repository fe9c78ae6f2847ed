// The help texts. Paragraphs are separated by a single line feed; no text holds a carriage return.
#include "HelpTopics.h"

namespace HelpTopics {

// CPU topic, a short label plus German text. Sierra needs an Intel 64-bit processor, from Core 2
// Duo to Xeon, and no longer runs on PowerPC. Red means a new Mac is needed; yellow means a
// suitable processor with a low clock speed.
const HelpTopic CPU{
    "CPU", "Für macOS 10.12 Sierra ist ein Mac mit Intel Core 2 Duo, Core i3, Core i5, Core i7 oder Xeon Prozessor "
           "erforderlich. All diese Prozessoren arbeiten mit der 64-Bit-Architektur von Intel. Auf älteren Macs mit "
           "PowerPC-Prozessor (G3, G4 oder G5) läuft Sierra dagegen nicht mehr.\n"
           "Rote Ampel: Ihr Mac ist für Sierra nicht geeignet, und der Prozessor lässt sich leider nicht aufrüsten. "
           "Sie benötigen einen neuen Mac mit 64-Bit-Prozessor von Intel, der frühestens im Jahr 2009 gebaut "
           "wurde.\n"
           "Gelbe Ampel: Ihr Mac hat zwar einen geeigneten 64-Bit-Prozessor von Intel, seine Taktfrequenz liegt "
           "aber an der unteren Grenze. Sierra wird funktionieren, allerdings recht langsam. Überlegen Sie, ob sich "
           "für Sie die Anschaffung eines schnelleren Macs lohnt."};

// RAM topic. Two gigabytes is the stated minimum, four is advised, and eight gives smooth work
// with many programs open. Red demands an upgrade; yellow recommends one.
const HelpTopic RAM{
    "RAM (Arbeitsspeicher)",
    "Apple schreibt mindestens zwei Gigabyte Arbeitsspeicher (RAM) für Sierra vor. In der Praxis sollten es "
    "aber mindestens vier Gigabyte sein; ab acht Gigabyte läuft Sierra in jeder Lage flüssig, auch wenn "
    "viele Programme gleichzeitig geöffnet sind. Nicht jeder Mac lässt sich auf acht Gigabyte aufrüsten, "
    "fragen Sie deshalb vorher bei Ihrem Händler nach.\n"
    "Rote Ampel: Ihr Mac hat zu wenig Arbeitsspeicher für Sierra. Sie müssen ihn aufrüsten.\n"
    "Gelbe Ampel: Sierra läuft, wir empfehlen Ihnen aber, den Arbeitsspeicher aufzurüsten, damit das System "
    "flüssig arbeitet."};

// Disk topic. Ten gigabytes free are needed to install, and about ten percent of capacity should
// stay free for system housekeeping and virtual memory. Red and yellow both advise freeing space.
const HelpTopic HD{
    "Festplatte",
    "Mindestens zehn Gigabyte freien Festplattenplatz benötigen Sie für die Installation von Sierra. Darüber "
    "hinaus sollten etwa zehn Prozent der Gesamtkapazität Ihrer Festplatte dauerhaft frei bleiben, denn das "
    "System braucht zusätzlichen Platz für seine interne Verwaltung und für den virtuellen Arbeitsspeicher, "
    "den es auf der Festplatte anlegt.\n"
    "Rote Ampel: Schaffen Sie Platz, indem Sie Dateien oder Programme löschen, die Sie nicht mehr brauchen. "
    "Wo es technisch möglich ist, können Sie die Festplatte auch gegen eine größere austauschen lassen.\n"
    "Gelbe Ampel: Für die Installation reicht der Platz, schaffen Sie aber auch hier etwas Luft, damit das "
    "System und der virtuelle Arbeitsspeicher reibungslos arbeiten können."};

// OpenCL topic. GPU computing is optional for Sierra but speeds up image and video work. There is
// only a yellow paragraph, and the text explains that this row has no red state.
const HelpTopic OpenCL{
    "OpenCL GPU",
    "OpenCL ist eine Technologie, die die Leistung der Grafikkarte für rechenintensive Programme nutzt. Für "
    "Sierra ist eine OpenCL-fähige Grafikkarte keine Voraussetzung. Manche Programme, etwa für Bild- und "
    "Videobearbeitung, arbeiten damit aber deutlich schneller.\n"
    "Gelbe Ampel: Ihre Grafikkarte unterstützt OpenCL nicht. Wenn Ihr Mac es erlaubt (etwa ein Mac Pro aus "
    "den Jahren 2010 bis 2013), können Sie über den Austausch der Grafikkarte nachdenken. Eine rote Ampel "
    "gibt es in dieser Zeile nicht, weil Sierra kein OpenCL voraussetzt."};

// 64-bit mode topic. Sierra requires it, and memory-hungry programs gain most when more than four
// gigabytes of RAM are installed. Red means the processor lacks it and a newer Mac is needed.
const HelpTopic SixtyFourBit{
    "64-Bit-Modus",
    "Der 64-Bit-Modus aktueller Intel-CPUs wird von Sierra zwingend benötigt. Programme mit sehr großem "
    "Speicherbedarf, etwa Photoshop oder Software für 3D-Rendering, profitieren deutlich davon. In den "
    "meisten Fällen bringt der 64-Bit-Modus aber erst dann spürbar mehr Tempo, wenn in Ihrem Mac mehr als "
    "vier Gigabyte Arbeitsspeicher eingebaut sind.\n"
    "Rote Ampel: Der Prozessor Ihres Macs beherrscht keinen 64-Bit-Modus. Sierra lässt sich darauf nicht "
    "installieren; Sie benötigen einen neueren Mac."};

// Video RAM topic. There is no official minimum, but at least 64 megabytes is advised and 256 for
// full hardware acceleration. Red suggests a new Mac; yellow suggests a graphics card with more
// memory.
const HelpTopic VRAM{
    "Video-RAM",
    "Apple macht keine Vorgaben zum Videospeicher. Er sollte aber nicht kleiner als 64 Megabyte sein; ab "
    "256 Megabyte arbeitet die Hardware-Beschleunigung des Systems optimal.\n"
    "Rote Ampel: Ihr Mac hat zu wenig Videospeicher und ist für Sierra nicht geeignet. Überlegen Sie, ob Sie "
    "sich einen neuen Mac anschaffen.\n"
    "Gelbe Ampel: Sierra wird funktionieren, die Hardware-Beschleunigung der Grafikkarte wird aber nicht "
    "optimal genutzt. Tauschen Sie die Grafikkarte gegen eine mit mehr Speicher aus, wenn das bei Ihrem Mac "
    "möglich ist."};

// PowerPC program search topic, with no traffic-light paragraphs. PowerPC-only programs stop
// working, and the window lists them so they can be replaced.
const HelpTopic Rosetta{
    "PPC-Programme suchen",
    "Sierra läuft ausschließlich auf Intel-Macs. Ältere Programme, die nur für PowerPC-Prozessoren "
    "geschrieben wurden, funktionieren nicht mehr.\n"
    "Dieses Fenster durchsucht Ihren Mac nach PowerPC-Programmen. Brauchen Sie ein aufgeführtes Programm "
    "noch, ersetzen Sie es durch ein anderes Programm oder durch eine neuere Version für Intel-Macs."};

// App Store topic. Sierra installs through the Mac App Store, which first arrives with OS X
// 10.6.6. Red means the store is missing and the system must be updated.
const HelpTopic AppStore{
    "App Store",
    "Zur Installation von Sierra brauchen Sie den Mac App Store. Installieren Sie zuerst OS X 10.6.6 oder "
    "neuer, denn erst damit kommt der App Store auf Ihren Mac.\n"
    "Legen Sie dann ein Konto im Mac App Store an oder verwenden Sie eine vorhandene Apple-ID, zum Beispiel "
    "die, mit der Sie bei iTunes einkaufen.\n"
    "Rote Ampel: Auf Ihrem Mac fehlt der Mac App Store. Aktualisieren Sie das System mindestens auf "
    "OS X 10.6.6."};

// OS version topic. At least OS X 10.6.6 is needed before installing Sierra, and red asks to
// update first.
const HelpTopic OS{
    "OS X Version",
    "Vor der Installation von macOS 10.12 Sierra müssen Sie mindestens auf OS X 10.6.6 (Snow Leopard) "
    "updaten. Dieses Update bringt den Mac App Store und die Systemfunktionen mit, die das "
    "Installationsprogramm von Sierra für seine Arbeit braucht.\n"
    "Rote Ampel: Ihr jetziges System eignet sich nicht für die Installation von Sierra. Aktualisieren Sie es "
    "zuerst mindestens auf OS X 10.6.6."};

// Model topic. Some older models are excluded even when their hardware would suffice; red means
// the model is too old and a newer Mac is needed.
const HelpTopic Modell{
    "Mac Modell",
    "Bestimmte Mac-Modelle werden nicht mehr von Apple unterstützt. Apple schließt einige ältere Baujahre "
    "aus, meist solche von vor 2009. Darunter sind auch Modelle, die die technischen Voraussetzungen für "
    "macOS 10.12 theoretisch erfüllen würden, zum Beispiel der Mac Pro 1,x und 2,x.\n"
    "Rote Ampel: Ihr Mac ist zu alt. Apple verweigert auf diesem Modell die Installation von macOS 10.12 "
    "Sierra; Sie benötigen einen neueren Mac."};

// Kernel extension search topic. 32-bit extensions stop working, and listed ones may leave devices
// such as modems, printers or scanners unusable. The list's ID column identifies the maker to ask.
const HelpTopic KEXT{
    "Extensions suchen",
    "32-Bit-System-Erweiterungen funktionieren unter Sierra nicht mehr. Dieses Fenster durchsucht Ihren Mac "
    "nach solchen 32-Bit-System-Erweiterungen.\n"
    "Zeigt die Liste welche an, arbeiten manche Programme oder Geräte wie UMTS-Modems, Drucker, Scanner, "
    "Festplatten und Ähnliches unter Sierra womöglich nicht mehr. Fragen Sie beim Hersteller der "
    "Erweiterung nach einer neuen Version; die Spalte „ID“ der Liste verrät Ihnen, wer das ist."};

// AirDrop topic. Files move directly between nearby devices without a wireless network. Red means
// the needed hardware is missing and cannot be added, even if Sierra installs.
const HelpTopic Airdrop{
    "Airdrop (ab Yosemite)",
    "Diese Funktion erlaubt den direkten Transfer von Dateien zwischen zwei Macs oder Mac und iPhone/iPad. "
    "Die Geräte dürfen dabei höchstens etwa 20 Meter voneinander entfernt sein. Ein WLAN-Netz in der Nähe "
    "ist nicht nötig, die Geräte verbinden sich direkt miteinander.\n"
    "Rote Ampel: Auch wenn sich Sierra auf Ihrem Mac installieren lässt, wird AirDrop darauf nicht "
    "funktionieren. Ihm fehlt die dafür nötige Hardware, und die lässt sich nicht nachrüsten."};

// Handoff topic. Work carries over between Mac and phone or tablet in both directions. Red cites
// hardware that cannot be retrofitted.
const HelpTopic Handoff{
    "Handoff (ab Yosemite)",
    "Mit dieser Funktion können Sie Arbeiten, die Sie am Mac begonnen haben direkt am iPad oder iPhone "
    "weiterführen. Das gilt zum Beispiel für das Schreiben von E-Mails oder das Bearbeiten von Dokumenten. "
    "Es klappt auch in der umgekehrten Richtung: Was Sie unterwegs am iPhone angefangen haben, machen Sie "
    "am Mac fertig.\n"
    "Rote Ampel: Handoff wird auf Ihrem Mac nicht funktionieren, selbst wenn sich Sierra installieren "
    "lässt. Dafür fehlt ihm Hardware, die sich auch nachträglich nicht einbauen lässt."};

// SMS topic. Text messages are sent and received on the Mac through the phone. The red paragraph
// again cites missing hardware.
const HelpTopic SMS{
    "SMS (ab Yosemite)",
    "Mit dieser Funktion können Sie SMS-Nachrichten, die bei Ihrem iPhone ankommen, auf dem Mac empfangen. "
    "Umgekehrt können Sie vom Mac aus auch SMS an andere Handys schicken; Ihr iPhone dient dabei als "
    "Vermittler und leitet die Nachrichten weiter.\n"
    "Rote Ampel: Diese Funktion steht auf Ihrem Mac nicht zur Verfügung, auch wenn Sie Sierra installieren "
    "können. Ihm fehlt die dafür nötige Hardware, und sie lässt sich nicht nachrüsten."};

// iCloud Drive topic. A folder is synced across all devices linked to one Apple ID. Red cites
// hardware that cannot be added later.
const HelpTopic Cloud{
    "iCloud Drive (ab Yosemite)",
    "Diese Funktion stellt Ihnen einen Ordner auf Ihrem Mac zur Verfügung dessen Inhalt mit allen Macs, "
    "iPhones und iPads über iCloud synchronisiert wird, sofern alle Geräte mit derselben Apple-ID verknüpft "
    "sind.\n"
    "Rote Ampel: iCloud Drive wird auf Ihrem Mac nicht funktionieren, selbst wenn Sie Sierra installieren "
    "können. Ihm fehlt die dafür nötige Hardware, und die lässt sich leider auch nachträglich nicht "
    "nachrüsten."};

// Calls topic. Phone calls are taken and placed on the Mac using its speaker and microphone. Red
// cites missing hardware.
const HelpTopic Anruf{
    "Anrufe (ab Yosemite)",
    "Mit dieser Funktion können Sie Anrufe, die bei Ihrem iPhone ankommen, auf dem Mac entgegennehmen und "
    "über die im Mac integrierte Hardware (Lautsprecher, Mikrofon) mit dem Anrufer sprechen. Auch "
    "ausgehende Anrufe können Sie am Mac beginnen: Das iPhone wählt dann die Nummer, die Sie am Mac "
    "ausgesucht haben.\n"
    "Rote Ampel: Telefonieren über den Mac wird auf Ihrem Gerät nicht funktionieren, auch wenn sich Sierra "
    "installieren lässt. Die dafür nötige Hardware fehlt Ihrem Mac, und sie lässt sich nicht nachrüsten."};

// Instant Hotspot topic. A nearby phone under the same Apple ID with an active SIM serves as a
// wireless hotspot. Red cites missing hardware.
const HelpTopic Hotspot{
    "Instant Hotspot (ab Yosemite)",
    "Mit dieser Funktion können Sie ein in der Nähe befindliches iPhone direkt als Wlan-Hotsport für den "
    "Internet-Zugang benutzen, sofern beide Geräte mit derselben Apple-ID verknüpft sind und sich einen "
    "aktivierte und entsperrte SIM-Karten im iPhone befindet. Am iPhone selbst müssen Sie dafür keine "
    "Einstellungen ändern.\n"
    "Rote Ampel: Instant Hotspot wird auf Ihrem Mac nicht funktionieren, auch wenn sich Sierra installieren "
    "lässt. Ihm fehlt die dafür nötige Hardware, und die lässt sich auch später nicht nachrüsten."};

// Metal topic, descriptive only with no traffic-light paragraph. The new graphics interface cuts
// processor overhead and mainly benefits games.
const HelpTopic Metal{
    "Metal (ab Sierra)",
    "Mit Metal führt Apple eine neue Schnittstelle zur Hardware-unterstützten Grafikbeschleunigung ein. Auf "
    "lange Sicht dürfte Metal OpenGL ablösen, das aus Gründen der Kompatibilität vorerst erhalten bleibt. "
    "Mit Metal fällt beim Programmieren der Grafikkarte viel weniger Verwaltungsaufwand an; das entlastet den "
    "Prozessor spürbar und bringt teils drastische Gewinne bei der Grafikausgabe. Am meisten profitieren "
    "davon Spiele."};

// Siri topic, descriptive only. It needs a Sierra-capable Mac and a microphone, which most such
// models have built in.
const HelpTopic Siri{
    "Siri (ab Sierra)",
    "Um Apples digitale Assistentin Siri am Mac nutzen zu können, müssen Sie einen Mac beseitzen, der "
    "grundsätzlich für macOS 10.12 Sierra geeignet ist. Damit Siri Ihre gesprochenen Worte versteht, "
    "braucht der Mac außerdem ein geeignetes Mikrofon. Bis auf den Mac mini und den Mac Pro haben alle "
    "Sierra-tauglichen Macs eines eingebaut; ob sich bei diesen beiden passende Mikrofone nachrüsten lassen, "
    "ist noch unklar (Stand: Juli 2016)."};

const HelpTopic AutoUnlock{
    "Auto Unlock (ab Sierra)",
    "Wer ein iPhone mit Touch ID in Bluetooth-Reichweite hat, kann seinen Mac automatisch entsperren, ohne "
    "jedesmal das Systempasswort eingeben zu müssen. Voraussetzung dafür sind Bluetooth 4.0 und der "
    "iCloud-Schlüsselbund."};

// Apple Pay topic. Web payments need a phone with Touch ID or a watch in Bluetooth range, so the
// Mac needs at least Bluetooth 4.0. The text also notes the service is not yet available in
// Germany.
const HelpTopic ApplePay{
    "Apple Pay (ab Sierra)",
    "Apple drahtloses Bezahlsystem benötigt mindestens ein iPhone mit Touch-ID oder eine Apple Watch in "
    "Bluetooth-Reichweite, um im Web per Apple Pay bezahlen zu können. Am Mac ist deshalb mindestens "
    "Bluetooth 4.0 nötig. In Deutschland funktioniert Apple Pay bisher noch nicht (Stand: Juli 2016), und "
    "ob und wann sich das ändern wird, ist derzeit nicht abzusehen."};

} // namespace HelpTopics
