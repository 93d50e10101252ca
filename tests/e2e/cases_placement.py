"""Where the windows open and how their keys go: every window lies wholly on
the screen with the main window in either corner, a message leaves its window
in sight, Tab follows what the eye sees, Enter takes the highlighted printer,
and Enter on a question that replaces or deletes changes nothing."""

import os
import re

from driver import *

# The main window's place as its place file holds it (top, left in twips):
# at most 200 twips from the top left corner, or clamped to the bottom right.
CORNERS = {"top_left": "0\r\n0\r\n", "bottom_right": "99999\r\n99999\r\n"}

KEY_TAB, KEY_RETURN = 0xFF09, 0xFF0D


def start_in_corner(session, corner):
    write(os.path.join(session.user_folder, "R3817.win"), CORNERS[corner].encode())
    app = session.start()
    box = extents(app.main_window())
    if corner == "top_left":
        check(box.x < 40 and box.y < 60, "the main window is not at the top left: %d, %d" % (box.x, box.y))
    else:
        check(
            box.x + box.width > SCREEN_WIDTH - 40 and box.y + box.height > SCREEN_HEIGHT - 60,
            "the main window is not at the bottom right: %d, %d" % (box.x, box.y),
        )
    return app


def on_screen(window, what):
    """The whole window within the screen (the runner checks it too)."""
    box = extents(window)
    check(
        box.x >= 0 and box.y >= 0 and box.x + box.width <= SCREEN_WIDTH and box.y + box.height <= SCREEN_HEIGHT,
        "%s lies off the screen: %d, %d, %d×%d" % (what, box.x, box.y, box.width, box.height),
    )


def overlap(a, b):
    one, other = extents(a), extents(b)
    return (
        one.x < other.x + other.width
        and other.x < one.x + one.width
        and one.y < other.y + other.height
        and other.y < one.y + one.height
    )


def press_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def focused(window):
    return next((n for n in descendants(window) if n.getState().contains(pyatspi.STATE_FOCUSED)), None)


def menu_of(window, caption):
    return wait_for(lambda: child_named(window, "menu item", (caption,)), "the menu " + caption)


def settings_and_its_windows(session, corner):
    """The settings window, and the windows it opens: the printer chooser,
    the PDF security window, the PDF tool set-up and GS SETUP."""
    app = start_in_corner(session, corner)
    window = open_settings(app)
    on_screen(window, "the settings window")

    press(window, ("設定",))
    security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
    on_screen(security, "the PDF security window")
    press(security, ("閉",))
    wait_for(lambda: gone(security), "the PDF security window to close")

    trigger(menu_of(window, "【GS-Setup】"))
    setup = app.window("GS SETUP", "the Ghostscript setup window")
    on_screen(setup, "GS SETUP")
    press(setup, ("閉",))
    wait_for(lambda: gone(setup), "GS SETUP to close")

    if os.path.exists(os.path.join(os.path.dirname(session.program), "ConcatPDF")):
        trigger(menu_of(window, "PDFセキュリティ"))
        tool = app.window("PDF Security concat Setup", "the PDF tool set-up")
        on_screen(tool, "the PDF tool set-up")
        press(tool, ("閉",))
        wait_for(lambda: gone(tool), "the PDF tool set-up to close")

    try:
        with ChooserQueue():
            press(window, (" 出力ﾌﾟﾘﾝﾀ *",))
            chooser = app.window("プリンタ選択", "the printer chooser")
            on_screen(chooser, "the printer chooser")
            press(chooser, ("戻る",))
            wait_for(lambda: gone(chooser), "the printer chooser to close")
    except Skipped:
        pass  # without a queue the chooser is met in printer_taken_with_enter
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the settings window to close")


def information_and_editor(session, corner):
    """ソフトウェア情報 and the text editor it opens on the error log; the
    editor's path box shows the log's whole path from its start, as wide as
    the window."""
    app = start_in_corner(session, corner)
    log = session.output_file("R3817.ERR")
    write(log, (session.error_log() + "2026/01/02-03:04:05 - e2e error line\r\n").encode("cp932"))
    trigger(menu_of(app.main_window(), "【ﾍﾙﾌﾟ】"))
    info = app.window("ソフトウェア情報", "the information window")
    on_screen(info, "ソフトウェア情報")
    trigger(menu_of(info, "【ログ-EXE】"))
    editor = app.window("ERR LOG", "the error log in the editor")
    on_screen(editor, "the editor")
    path_box = text_holding(editor, log)
    check(
        extents(path_box).width >= extents(editor).width * 3 // 4,
        "the path box is %d wide in a window %d wide" % (extents(path_box).width, extents(editor).width),
    )
    check(path_box.description == log, "the path box describes itself as " + repr(path_box.description))
    press(editor, ("戻る",))
    wait_for(lambda: gone(editor), "the editor to close")
    press(info, ("戻る",))
    wait_for(lambda: gone(info), "the information window to close")


def page_extraction_and_its_message(session, corner):
    """ページ抽出 and its NG message, which leaves the window in sight; the
    security window of the main menu."""
    app = start_in_corner(session, corner)
    trigger(menu_item(app, "ページ抽出"))
    window = app.window(EXTRACT_TITLE, "the page extraction window")
    on_screen(window, "the page extraction window")
    # The sample has one page: pages 5 to 9 cannot be cut.
    type_into(field_named(window, "ページ-開始"), "5")
    type_into(field_named(window, "終了"), "9")
    press(window, ("実行",))
    message = wait_for(
        lambda: next((w for w in app.windows() if any(t.startswith("NG") for t in texts_in(w))), None),
        "the message NG",
    )
    on_screen(message, "the NG message")
    check(not overlap(message, window), "the NG message covers the page extraction window")
    press(message, OK)
    wait_for(lambda: gone(message), "the NG message to close")
    press(window, ("閉",))
    wait_for(lambda: gone(window), "the page extraction window to close")

    trigger(menu_item(app, "セキュリティ"))
    security = app.window(PDF_SECURITY_TITLE, "the PDF security window")
    on_screen(security, "the PDF security window")
    press(security, ("閉",))


def file_dialog(session, corner):
    """The file dialog of "保存" lies on the screen and reads Japanese in
    its type and date columns, whatever the locale."""
    app = start_in_corner(session, corner)
    press(app.main_window(), ("保存",))
    dialog = app.file_dialog()
    on_screen(dialog, "the file dialog")

    def cells():
        return [n.name for n in descendants(dialog) if n.getRoleName() in ("table cell", "tree item")]

    wait_for(lambda: "PDF ドキュメント" in cells(), "the type of Report.PDF in Japanese")
    check(
        any(re.fullmatch(r"\d{4}/\d{2}/\d{2} \d{2}:\d{2}", c) for c in cells()),
        "no date in the Japanese form among " + ", ".join(cells()),
    )
    press(dialog, ("キャンセル",))
    wait_for(lambda: gone(dialog), "the file dialog to close")


def in_corner(case, corner):
    def run(session):
        case(session, corner)

    run.__name__ = "%s_%s" % (case.__name__, corner)
    run.__doc__ = case.__doc__
    return run


def identity_window_tab_order(session):
    """個人ＩＤ登録 (opened at start for a user not yet registered) lies on the
    screen, and Tab walks its boxes and buttons top to bottom, left to right."""
    os.remove(os.path.join(session.user_folder, "krv_uid.dat"))
    app = session.launch()
    press(app.window_saying("ユーザーＩＤを登録してください"), OK)
    window = app.window("個人ＩＤ登録", "the registration window")
    on_screen(window, "個人ＩＤ登録")
    click(wait_for(lambda: child_named(window, "text", ("",)), "the first box"))
    wait_for(lambda: focused(window) is not None, "a focused box")
    seen = []
    for _ in range(12):
        node = focused(window)
        box = extents(node)
        seen.append((box.x, box.y, node.getRoleName(), node.name))
        press_key(KEY_TAB)
        wait_for(
            lambda: focused(window) is not None and (extents(focused(window)).x, extents(focused(window)).y)
            != (box.x, box.y),
            "Tab to move on from %s" % (seen[-1],),
        )
    for (x, y, _, _), (next_x, next_y, _, _) in zip(seen, seen[1:]):
        same_row = abs(next_y - y) <= 5
        check(next_y > y + 5 or (same_row and next_x > x), "Tab walked %s" % seen)
    check(seen[0][1] == min(y for _, y, _, _ in seen), "Tab did not start at the top: %s" % seen)
    check(seen[-1][3] == "閉", "Tab ends on %s, not 閉" % (seen[-1],))
    press(window, ("閉",))


def printer_taken_with_enter(session):
    """Enter on the highlighted printer of プリンタ選択 takes it as "設定" does."""
    with ChooserQueue() as queue:
        app = start_in_corner(session, "bottom_right")
        window = open_settings(app)
        press(window, (" 出力ﾌﾟﾘﾝﾀ *",))
        chooser = app.window("プリンタ選択", "the printer chooser")
        on_screen(chooser, "the printer chooser")
        click(wait_for(lambda: child_named(chooser, "list item", (queue.name,)), "the queue " + queue.name))
        press_key(KEY_RETURN)
        wait_for(lambda: gone(chooser), "Enter to take the printer")
        text_holding(window, queue.name)
        press(window, ("閉",))


def enter_on_replace_and_delete_questions(session):
    """Enter on 上書き and 削除 answers いいえ: nothing is replaced or deleted."""
    existing = session.output_file("Existing.PDF")
    write(existing, b"the user's own file")
    app = session.start()
    result = read(session.result)

    prompt, field = rename_prompt(app)
    type_into(field, "Existing")
    press(prompt, ("実行",))
    question = app.window_saying(OVERWRITE_QUESTION)
    wait_for(lambda: focused(question) is not None and focused(question).name.startswith(NO), "いいえ to hold the focus")
    press_key(KEY_RETURN)
    prompt = app.window(RENAME_TITLE, "the rename prompt to come back after Enter")
    check(read(existing) == b"the user's own file", "Enter replaced Existing.PDF")
    check(read(session.result) == result, "Enter changed Report.PDF")
    press(prompt, ("戻る",))
    wait_for(lambda: gone(prompt), "the prompt to close")

    press(app.main_window(), ("削除",))
    question = app.window_saying(DELETE_QUESTION)
    wait_for(lambda: focused(question) is not None and focused(question).name.startswith(NO), "いいえ to hold the focus")
    press_key(KEY_RETURN)
    wait_for(lambda: gone(question), "the question to close")
    check(read(session.result) == result, "Enter deleted Report.PDF")
    check(app.shown_name() == "Report.PDF", "after Enter the window shows " + app.shown_name())


CASES = [
    in_corner(case, corner)
    for case in (settings_and_its_windows, information_and_editor, page_extraction_and_its_message, file_dialog)
    for corner in CORNERS
] + [identity_window_tab_order, printer_taken_with_enter, enter_on_replace_and_delete_questions]
