#!/usr/bin/python3
"""What a screen reader learns about the main form, read over AT-SPI from the running program.

Usage: a11y_check.py PATH/TO/Tessvale

Starts its own Xvfb and D-Bus session, runs the program with Qt's accessibility bridge on, and
checks that every edit and date picker is named by the label before it, every combo box is
labelled by it, buttons and the check box by their text, that the three lists are tables
with their column titles and, after a Calculate pressed through AT-SPI, their cell texts, and
that ticking the check box through its Toggle action runs its rule on 减少还款期.
Exits 0 when everything holds, 1 with the findings otherwise, 77 when a tool it needs is missing.
"""

import importlib.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 60.0

# Direct children of the dialog, in template order, that take input, with the label that names them.
EDIT_LABELS = ["总贷款额:", "还款期:", "贷款利率(%):", "最后还款日:", "提前还款额:", "减少还款期:", "贷款利率(%):"]
PICKER_LABELS = ["首个还款日:", "提前还款日:", "利率调整日:"]
COMBO_LABELS = ["还款方式:", "处理方式:"]
BUTTONS = ["提交", "计算", "清空", "提交"]
CHECK_BOXES = ["自动调整还款期"]
TABLES = {
    "还款信息": ["还款日期", "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)", "已还利息(含本月)",
                 "已还总额(含本月)", "剩余本金", "备注"],
    "提前还款信息": ["月份", "还款额", "处理方式", "减少还款期"],
    "年利率": ["月份", "年利率（%）"],
}


def x_server_answers(display, seconds=20.0):
    """True once the X server of the display takes a connection on its socket: Xvfb names its
    display a moment before a client can always connect to it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(f"/tmp/.X11-unix/X{display}")
                return True
            except OSError:
                time.sleep(0.05)
    return False


def outer(program):
    """Starts a private X server, then runs the check inside a private D-Bus session. The server
    does not reset when its last client leaves: a reset refuses the connections that come in
    meanwhile, such as the program's own."""
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            print(f"a11y_check: {tool} not found; skipped")
            return SKIP
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        with os.fdopen(read_fd) as pipe:
            display = pipe.readline().strip()
        if not display or not x_server_answers(display):
            print("a11y_check: Xvfb did not start")
            return 1
        env = dict(os.environ, DISPLAY=":" + display)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        try:
            return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inner",
                                   program], env=env, timeout=120).returncode
        except subprocess.TimeoutExpired:
            print("a11y_check: timed out")
            return 1
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()


class Findings:
    def __init__(self):
        self.problems = []

    def expect(self, condition, message):
        if not condition:
            self.problems.append(message)


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def relation_targets(obj, relation_type):
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == relation_type:
            names += [relation.getTarget(i).name.strip() for i in range(relation.getNTargets())]
    return names


def descendants(obj, role):
    found = []
    for child in children(obj):
        if child.getRoleName() == role:
            found.append(child)
        else:
            found += descendants(child, role)
    return found


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError(what)


def inner(program):
    import pyatspi  # only inside the private session, where the AT-SPI bus belongs to us

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    log = tempfile.TemporaryFile()
    app_process = subprocess.Popen([program], env=env, stderr=log)
    findings = Findings()
    try:
        def find_dialog():
            if app_process.poll() is not None:
                raise TimeoutError(f"the program's window: the program ended with status {app_process.returncode}")
            for app in children(pyatspi.Registry.getDesktop(0)):
                if app is not None and app.name == os.path.basename(program):
                    for window in children(app):
                        if window.getRoleName() == "dialog" and window.childCount > 0:
                            return window
            return None

        dialog = wait_for(find_dialog, "the program's window on the accessibility bus")
        findings.expect(dialog.name == "房屋贷款还款计算器", f"window named {dialog.name!r}")
        controls = children(dialog)

        def of_role(role):
            return [c for c in controls if c.getRoleName() == role]

        edits = of_role("text")
        findings.expect([e.name for e in edits] == EDIT_LABELS, f"edits named {[e.name for e in edits]}")
        pickers = of_role("spin button")
        findings.expect([p.name for p in pickers] == PICKER_LABELS, f"date pickers named {[p.name for p in pickers]}")
        for control in edits + pickers:
            labels = relation_targets(control, pyatspi.RELATION_LABELLED_BY)
            findings.expect(labels == [control.name], f"{control.name!r} labelled by {labels}")
        combos = of_role("combo box")
        combo_labels = [relation_targets(c, pyatspi.RELATION_LABELLED_BY) for c in combos]
        findings.expect(combo_labels == [[label] for label in COMBO_LABELS], f"combo boxes labelled by {combo_labels}")
        buttons = [b.name for b in of_role("push button")]
        findings.expect(buttons == BUTTONS, f"buttons named {buttons}")
        submits = [b.description for b in of_role("push button") if b.name == "提交"]
        findings.expect(submits == ["提前还款", "利率调整"], f"submit buttons described as {submits}")
        checks = [c.name for c in of_role("check box")]
        findings.expect(checks == CHECK_BOXES, f"check boxes named {checks}")

        tables = {t.name: t for t in descendants(dialog, "table")}
        findings.expect(sorted(tables) == sorted(TABLES), f"tables named {sorted(tables)}")
        for name, titles in TABLES.items():
            if name not in tables:
                continue
            table = tables[name].queryTable()
            columns = [table.getColumnDescription(i) for i in range(table.nColumns)]
            findings.expect(columns == titles, f"table {name!r} has columns {columns}")
            findings.expect(table.nRows == 0, f"table {name!r} starts with {table.nRows} rows")

        # Fill in the loan group and press "计算" through the accessibility interfaces.
        for edit, text in zip(edits[:3], ["120", "12", "6"]):
            edit.queryEditableText().setTextContents(text)
        calculate = next(b for b in of_role("push button") if b.name == "计算")
        action = calculate.queryAction()
        action.doAction(next(i for i in range(action.nActions) if action.getName(i) in ("Press", "press", "click")))
        if "还款信息" in tables:
            schedule = tables["还款信息"].queryTable()
            wait_for(lambda: schedule.nRows == 12, "12 schedule rows after Calculate")
            cells = [schedule.getAccessibleAt(0, c).name for c in range(schedule.nColumns)]
            # 还款日期 comes first, then 月份 and the amounts.
            findings.expect(len(cells) > 4 and len(cells[0]) == 10 and cells[1:5] == ["     1", "   10.00", "    0.60", "   10.60"],
                            f"first schedule row {cells}")
        if "年利率" in tables:
            rates = tables["年利率"].queryTable()
            findings.expect(rates.nRows == 12, f"rate table has {rates.nRows} rows")

        # Tick and clear "自动调整还款期" through its Toggle action, as an assistive tool does: each
        # time the program follows, making "减少还款期:" read-only and then editable again.
        check = next((c for c in of_role("check box") if c.name == CHECK_BOXES[0]), None)
        months = next((e for e in edits if e.name == "减少还款期:"), None)
        if check is not None and months is not None:
            def read_only():
                # The program announces no change of this state, so the bridge's cached copy is dropped.
                months.clear_cache()
                return months.getState().contains(pyatspi.STATE_READ_ONLY)

            findings.expect(not read_only(), "减少还款期 is read-only at the start")
            toggle = check.queryAction()
            names = [toggle.getName(i) for i in range(toggle.nActions)]
            findings.expect("Toggle" in names, f"check box actions {names}")
            if "Toggle" in names:
                for ticked in (True, False):
                    toggle.doAction(names.index("Toggle"))
                    wait_for(lambda: check.getState().contains(pyatspi.STATE_CHECKED) == ticked,
                             "the check box to follow Toggle")
                    wait_for(lambda: read_only() == ticked,
                             "减少还款期 to be " + ("read-only" if ticked else "editable") + " after Toggle")
    except TimeoutError as error:
        findings.problems.append(f"timed out waiting for {error}")
    finally:
        app_process.terminate()
        try:
            app_process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            app_process.kill()

    if findings.problems:
        log.seek(0)
        print("a11y_check: the program's last lines on standard error:")
        print(log.read().decode(errors="replace")[-3000:])
    for problem in findings.problems:
        print("a11y_check:", problem)
    print("a11y_check:", "ok" if not findings.problems else f"{len(findings.problems)} problem(s)")
    return 1 if findings.problems else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "--inner":
        return inner(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    if importlib.util.find_spec("pyatspi") is None:
        print("a11y_check: python3-pyatspi not installed; skipped")
        return SKIP
    return outer(argv[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
