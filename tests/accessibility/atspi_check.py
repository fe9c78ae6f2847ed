"""Walks Zelvanto's windows over AT-SPI as a screen reader would and checks that what the user sees
carries its text as its name: buttons, labels, tabs, lights, lists with their rows and cells.

Opens a help topic, the scanners, the About window and the forum window through the accessible actions
of the help area, the buttons and the menu item; then ends the app with a terminate signal, as a user's
kill would, and reads the report form that its crash hooks start in a fresh process.
Run inside a D-Bus session with the accessibility bus up and the app started on the example profile
MacBookPro8,1, its process id in ZELVANTO_PID (see atspi_test.sh)."""

import os
import signal
import sys
import time

import pyatspi

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def wait_for(find, what, seconds=60):
    """Polls until find() gives something; the app, its windows and its scans take their time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    for failure in failures:
        print("FAILED: " + failure)
    print("not found: " + what)
    sys.exit(1)


def nodes(root):
    out = []

    def walk(node):
        out.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child)

    walk(root)
    return out


def app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(i)
        if candidate is not None and candidate.name == "Zelvanto" and candidate.get_process_id() == pid:
            return candidate
    return None


def frame(title, pid=int(os.environ["ZELVANTO_PID"]), roles=("frame",)):
    application = app(pid)
    if application is None:
        return None
    for i in range(application.childCount):
        child = application.getChildAtIndex(i)
        if child is not None and child.getRoleName() in roles and child.name == title:
            return child
    return None


def named(root, role):
    return [n.name for n in nodes(root) if n.getRoleName() == role]


def focusable(root, role):
    """The names of the controls of this role that Tab reaches."""
    return [n.name for n in nodes(root) if n.getRoleName() == role and n.getState().contains(pyatspi.STATE_FOCUSABLE)]


def press(root, role, name):
    for n in nodes(root):
        if n.getRoleName() == role and n.name == name:
            action = n.queryAction()
            for i in range(action.nActions):
                if action.getName(i) == "Press":
                    action.doAction(i)
                    return
            failures.append("%s %r cannot be pressed" % (role, name))
            return
    failures.append("no %s %r to press" % (role, name))


def focused(root):
    """The role and name of what has the keyboard focus in this window, once something has. The toolkit
    marks a panel's current tab as focused as well (see selected_tab): a tab counts only when nothing
    else has the focus. A control whose part takes the focus (a list's frame) says it has it too, and a
    text's viewport (a filler): the innermost named one counts, else the innermost but a filler."""
    found = []

    def walk(n, depth):
        if n.getState().contains(pyatspi.STATE_FOCUSED):
            found.append((n.getRoleName() != "page tab", bool(n.name), n.getRoleName() != "filler", depth,
                          n.getRoleName(), n.name))
        for i in range(n.childCount):
            child = n.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1)

    walk(root, 0)
    if not found:
        return None
    best = max(found, key=lambda f: f[:4])
    return best[4], best[5]


def node(root, role, name):
    for n in nodes(root):
        if n.getRoleName() == role and n.name == name:
            return n
    return None


# X key codes of the virtual display's keyboard (xkb's evdev rules).
KEYS = {"Control": 37, "Shift": 50, "Tab": 23, "Page_Up": 112, "Page_Down": 117}


def keys(*names):
    """Presses the keys together, as a user's fingers would, through the accessibility bus's device
    controller (XTest on X)."""
    for name in names:
        pyatspi.Registry.generateKeyboardEvent(KEYS[name], None, pyatspi.KEY_PRESS)
    for name in reversed(names):
        pyatspi.Registry.generateKeyboardEvent(KEYS[name], None, pyatspi.KEY_RELEASE)


def selected_tab(root):
    """The current tab, which the toolkit marks as focused (or selected)."""
    for n in nodes(root):
        if n.getRoleName() == "page tab" and (n.getState().contains(pyatspi.STATE_FOCUSED) or
                                              n.getState().contains(pyatspi.STATE_SELECTED)):
            return n.name
    return None


def table_cells(root):
    """The cells of the window's one list box, row by row, once its scan has listed something."""
    for n in nodes(root):
        if n.getRoleName() == "table":
            table = n.queryTable()
            if table.nRows == 0:
                return None
            return [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)], \
                [table.getColumnHeader(c).name for c in range(table.nColumns)]
    return None


main = wait_for(lambda: frame("Zelvanto"), "the main window")
wait_for(lambda: any(": Ampel grün, kompatibel" in name for name in named(main, "image")), "the rated traffic lights")
# The window opens with the keyboard on its first button.
check(wait_for(lambda: focused(main), "the main window's focus") == ("push button", "PPC-Programme suchen"),
      "the main window's first focus: %r" % (focused(main),))
# The page keys turn the tabs from the first focus too, not only from inside the tab panel.
keys("Control", "Page_Down")
check(wait_for(lambda: selected_tab(main) == "Feature-Check", "Ctrl+Page Down from the first button", 10),
      "Ctrl+Page Down turns to the feature tab")
check(focused(main) == ("push button", "PPC-Programme suchen"), "the button keeps the focus: %r" % (focused(main),))
keys("Control", "Tab")
wait_for(lambda: selected_tab(main) == "Systemanforderungen", "Ctrl+Tab from the first button", 10)
keys("Control", "Shift", "Tab")
wait_for(lambda: selected_tab(main) == "Feature-Check", "Ctrl+Shift+Tab from the first button", 10)
keys("Control", "Page_Up")
wait_for(lambda: selected_tab(main) == "Systemanforderungen", "Ctrl+Page Up from the first button", 10)

buttons = named(main, "push button")
for caption in ("PPC-Programme suchen", "Extensions suchen", "Fehler melden"):
    check(caption in buttons, "main window button %r" % caption)
labels = named(main, "label")
for text in ("Komponente", "Benötigt", "Vorhanden", "Kompatibel", "Mac Modell", "MacBookPro8,1", "App Store",
             "Installiert", "Siri - der persönliche Sprachassistent"):
    check(text in labels, "main window label %r" % text)
check(named(main, "page tab") == ["Systemanforderungen", "Feature-Check"], "the two tabs")
images = named(main, "image")  # the pictures that say something: the lettering and the lights
check("Bereit für macOS Sierra?" in images, "the title lettering as an image")
# Every help area shows the same question mark; each is named after the topic it opens, and is a button
# the keyboard reaches, as is the banner (a link to the home page).
pressable = focusable(main, "push button")
check("Zelvanto, Kolmera" in pressable, "the banner as a button the keyboard reaches")
topics = ["Mac Modell", "CPU", "RAM (Arbeitsspeicher)", "Festplatte", "Video-RAM", "OpenCL GPU", "Metal (ab Sierra)",
          "64-Bit-Modus", "OS X Version", "App Store", "Siri (ab Sierra)", "Auto Unlock (ab Sierra)",
          "Apple Pay (ab Sierra)", "Metal (ab Sierra)", "Anrufe (ab Yosemite)", "SMS (ab Yosemite)",
          "Handoff (ab Yosemite)", "Instant Hotspot (ab Yosemite)", "Airdrop (ab Yosemite)",
          "iCloud Drive (ab Yosemite)"]
help_areas = sorted(name for name in pressable if name.startswith("Hilfe: "))
check(help_areas == sorted("Hilfe: " + topic for topic in topics), "the twenty help areas by topic: %r" % help_areas)
# Each light is named by its row and says what its colour means; each row reads as one: its name, its
# requirement, its value, its light and its help area, which the keyboard reaches and which tells the
# row's value and rating.
lights = [name for name in images if ": Ampel " in name]
check(len(lights) == 20, "the twenty traffic lights, named: %r" % lights)
check(all(name.endswith((", kompatibel", ", eingeschränkt kompatibel", ", nicht kompatibel")) for name in lights),
      "each light says what it means: %r" % lights)
cpu_help = node(main, "push button", "Hilfe: CPU")
row = cpu_help.parent
in_order = [row.getChildAtIndex(i).name for i in range(row.childCount)]
at = in_order.index("CPU") if "CPU" in in_order else -1
cpu_value = in_order[at + 2] if at >= 0 else "?"
cpu_light = [name for name in lights if name.startswith("CPU: ")]
check(at >= 0 and in_order[at:at + 5] == ["CPU", "Intel", cpu_value, cpu_light[0] if cpu_light else "?", "Hilfe: CPU"],
      "the CPU row read as one: %r" % in_order)
check(in_order.index("Mac Modell") < in_order.index("CPU") < in_order.index("App Store"), "the rows top to bottom")
check(cpu_help.description == "CPU: %s, %s" % (cpu_value, cpu_light[0][len("CPU: "):] if cpu_light else "?"),
      "the CPU help area tells the row's value and rating: %r" % cpu_help.description)
check("Ablage" in named(main, "menu item") and "Bearbeiten" in named(main, "menu item"), "the menus")

press(main, "push button", "Hilfe: Mac Modell")
help_window = wait_for(lambda: frame("Sierra Info"), "the help window, opened by a help area's press action")
check("Mac Modell" in named(help_window, "label"), "the help topic's headline: %r" % named(help_window, "label"))
# The help window opens on its text, which a screen reader reads; never on the banner, a link out.
help_focus = wait_for(lambda: focused(help_window), "the help window's focus")
check(help_focus[0] == "label" and help_focus[1].startswith("Bestimmte Mac-Modelle"),
      "the help window's first focus: %r" % (help_focus,))

press(main, "push button", "PPC-Programme suchen")
programme = wait_for(lambda: frame("Installierte Power-PC-Programme."), "the PPC window")
rows, headings = wait_for(lambda: table_cells(programme), "the PPC window's rows")
check(headings == [" ", "Name", "im Ordner"], "PPC list headings %r" % headings)
check(named(programme, "table") == ["Installierte Power-PC-Programme."], "the PPC list by its name: %r" % named(programme, "table"))
check(wait_for(lambda: focused(programme), "the PPC window's focus")[0] in ("table", "table cell"),
      "the PPC window opens on its list: %r" % (focused(programme),))
check(sorted(row[1] for row in rows) == ["Textwerk 2", "Tonstudio"], "PPC list rows %r" % rows)
check("Im Finder zeigen" in named(programme, "push button"), "the reveal button")
check(sorted(row[2] for row in rows) == ["/Applications", "/Applications/Utilities"], "PPC folders as the Mac sees them %r" % rows)
check("Hilfe: PPC-Programme suchen" in focusable(programme, "push button"), "the PPC window's help area")
check("Diese Programme werden nicht unter OS X 10.12 laufen." in named(programme, "label"), "the PPC window's text")
# The text that replaces an empty list lies on the list: hidden here, but there for a screen reader.
check("Auf Ihrem Mac wurden keine alten PPC-Programme gefunden, all Ihre\nSoftware sollte unter Sierra funktionieren"
      in named(programme, "label"), "the PPC window's info label")

press(main, "push button", "Extensions suchen")
extensions = wait_for(lambda: frame("Systemerweiterungen"), "the extensions window")
rows, headings = wait_for(lambda: table_cells(extensions), "the extensions window's rows")
check(headings == [" ", "Name", "Plattformen", "Pfad", "ID"], "extension list headings %r" % headings)
check(named(extensions, "table") == ["Systemerweiterungen"], "the extension list by its name: %r" % named(extensions, "table"))
check([row[1:] for row in rows] == [["OldDriver.kext", "Intel 32bit", "/Library/Extensions", "de.example.olddriver"],
                                    ["UmtsModem.kext", "PPC 32bit, Intel 32bit", "/System/Library/Extensions",
                                     "de.example.umtsmodem"]], "extension list rows %r" % rows)
check("Hilfe: Extensions suchen" in focusable(extensions, "push button"), "the extensions window's help area")
check("Auf Ihrem Mac wurden keine 32-Bit-Erweiterungen gefunden, Treiberprobleme\nsind unter Sierra nicht zu erwarten."
      in named(extensions, "label"), "the extensions window's info label")

press(main, "menu item", "Über Zelvanto...")
about = wait_for(lambda: frame("Über Zelvanto"), "the About window")
texts = [n for n in nodes(about) if n.getRoleName() == "text"]
check(texts and "Impressum" in texts[0].queryText().getText(0, -1), "the imprint text")
check(wait_for(lambda: focused(about), "the About window's focus")[0] == "text",
      "the About window opens on its text: %r" % (focused(about),))

# The forum window's page is read as the page's own controls (served by atspi_test.sh).
press(main, "push button", "Fehler melden")
forum = wait_for(lambda: frame("Kolmera-Forum"), "the forum window, titled by its page")
page = wait_for(lambda: [n for n in nodes(forum) if n.getRoleName() == "document web" and n.childCount > 0],
                "the page's content")[0]
check(page.name == "Kolmera-Forum", "the page by its title: %r" % page.name)
check(wait_for(lambda: focused(forum), "the forum window's focus") == ("document web", "Kolmera-Forum"),
      "the forum window opens on its page: %r" % (focused(forum),))
check("Mitteilungen" in named(page, "heading"), "the page's heading: %r" % named(page, "heading"))
check("Absenden" in named(page, "push button"), "the page's button: %r" % named(page, "push button"))
check("Kommentar" in named(page, "text"), "the page's field by its label: %r" % named(page, "text"))

# A terminate signal reaches the crash hooks: the report form opens in a fresh process, whose fields a
# screen reader names by their labels, not by what they hold.
os.kill(int(os.environ["ZELVANTO_PID"]), signal.SIGTERM)


def report_form():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(i)
        if candidate is not None and candidate.name == "Zelvanto" and \
                candidate.get_process_id() != int(os.environ["ZELVANTO_PID"]):
            return frame("BugReporter", candidate.get_process_id(), ("frame", "dialog"))
    return None


form = wait_for(report_form, "the report form of the fresh process")
# A picked classification keeps its label in the name.
fields = sorted(named(form, "text") + [name.split(" ")[0] for name in named(form, "combo box")])
check(fields == sorted(["Description:", "Steps to reproduce:", "Your name:", "Your Company:", "Your email address:",
                        "Your Computer:", "Product:", "Classification:", "Comments:", "Application details"]),
      "the report form's fields by their labels: %r" % fields)
check(form.getRoleName() == "dialog" and form.getState().contains(pyatspi.STATE_MODAL),
      "the report form as a modal dialog: %s" % form.getRoleName())
check(wait_for(lambda: focused(form), "the report form's focus") == ("text", "Description:"),
      "the report form opens in its description: %r" % (focused(form),))
# The page keys turn the pages from the description, and from the classification too, which keeps
# its value.
keys("Control", "Page_Down")
wait_for(lambda: selected_tab(form) == "Your details", "Ctrl+Page Down from the description", 10)
classification = [n for n in nodes(form) if n.getRoleName() == "combo box"][0]
picked = classification.name
check(classification.getState().contains(pyatspi.STATE_EXPANDABLE), "the classification as a menu that opens (expandable)")
classification.queryComponent().grabFocus()
wait_for(lambda: focused(form) == ("combo box", picked), "the focus on the classification", 10)
keys("Control", "Page_Down")
check(wait_for(lambda: selected_tab(form) == "Application details", "Ctrl+Page Down from the classification", 10),
      "Ctrl+Page Down turns the form's page")
check(classification.name == picked and picked.startswith("Classification:"),
      "the classification keeps its value and its label: %r, then %r" % (picked, classification.name))

for failure in failures:
    print("FAILED: " + failure)
sys.exit(1 if failures else 0)
