# The user journeys both programs pass on a real display: each control
# operated in each way a person operates it, checked on screen (what the
# boxes, lists and tips show) and on disk. The Linux runner (journeys.sh)
# and the Windows runner under Wine (tests/windows/wine_journeys.sh) read
# this one table; each maps a control to its own place and reads what is
# shown in its own way (the Linux program's state dump, the Windows
# program's probe). Source it from a runner, which gives each verb its
# meaning:
#
#   journey NAME           a journey begins (the one before ends)
#   needs card             the journey needs the card (below)
#   folder FILE...         a fresh folder with these files, each holding
#                          its name (photo:NAME a photo, NAME/ a folder),
#                          the program started in it
#   act CONTROL WAY [TEXT] click, arrow (a drop-down's), row TEXT (a click
#                          on the row that shows it, of a list or of a
#                          drop-down's open list), double-row TEXT,
#                          point-row TEXT (the pointer rests there), point
#                          (the pointer rests on the control), wheel N
#                          (turned N times towards the user)
#   keys KEY...            keys, to the control with the focus
#   typing TEXT            typed, to the control with the focus
#   see WHAT VALUE         within 20 s WHAT shows VALUE (!VALUE: anything
#                          else, VALUE*: VALUE and more); WHAT is a control (a box's text, a list's
#                          names " | " between them), CONTROL.open,
#                          CONTROL.row, CONTROL.top (its first row in
#                          view), CONTROL.count, focus, menu (open or
#                          closed), tip (a cut name's tooltip), photo (the
#                          name of the photo the photo tip shows),
#                          window:TITLE (shown, and then made active, or
#                          gone), details.chosen and
#                          details.last (the details' chosen row and last
#                          row in view), text:CONTROL, and the Linux
#                          dump's own readings (below)
#   run BASE               the run of List2: the base name typed, the start
#                          button clicked, はい and the end message answered
#   stays WHAT VALUE       WHAT shows VALUE and still does 3 s later (what
#                          does not show, as a tooltip that comes late)
#   disk WHERE NAMES       the names in the folder (or in card/DCIM)
#   snapshot TITLE NAME    the window saved as NAME's picture at the scale
#
# A line ending in `only PROGRAM WHY` is for that program alone (linux or
# windows), and says why. The card is a second drive the runner makes
# with $card_files: a loop-mounted ext4 image labelled KRONACARD under
# /mnt on Linux, a folder behind d: labelled KRONACARD under Wine. The
# runner sets $card_entry (the drive list's entry for it), $card_root (the
# folder list's top row on it), $start_drive and $start_root (the drive
# the program starts on, and its top row), $card_initial (the letter that
# begins the card's entry), $back_key (the arrow key from the card to the
# start drive, the two being neighbours in the drive list) and
# $to_card_key (the other arrow key).

card_files=(DCIM/IMG_0001.JPG DCIM/IMG_0002.JPG DCIM/IMG_0003.JPG cover.JPG)
jpegs=(a.TXT b.TXT p1.JPG p2.JPG p3.JPG s.WAV)
long=the_holiday_photos_from_the_first_week_of_august

journey_table() {
  local n names=() many=()
  for n in $(seq -w 1 30); do names+=("n$n.TXT"); done
  for n in $(seq 1 300); do many+=("f$n.TXT"); done

  journey "the pattern box: a click on its arrow, a click on a pattern"
  folder "${jpegs[@]}"
  act Combo1 arrow
  see Combo1.open open
  act Combo1 row '*.JPG'
  see Combo1 '*.JPG'
  see List1 'p1.JPG | p2.JPG | p3.JPG'
  see Combo1.open closed
  snapshot Kronabel main-jpg
  act List1 row p2.JPG
  see List2 p2.JPG
  run w
  disk folder "a.TXT b.TXT p1.JPG p3.JPG s.WAV w01.JPG"

  journey "the pattern box: Alt+Down, the arrows and Enter in its open list"
  folder "${jpegs[@]}"
  act Combo1 click
  keys alt+Down
  see Combo1.open open
  keys Down Down Return
  see Combo1 '*.JPG'
  see List1 'p1.JPG | p2.JPG | p3.JPG'
  see Combo1.open closed
  # Alt let go opens no menu bar, where Down, Down, Enter would choose 終了.
  see menu closed
  see focus Text2
  act Combo1 click
  keys Down
  see Combo1 '*.JPEG'
  see List1 ''
  see Combo1.row 3 only windows "the Windows box's chosen row once went astray"
  # Escape in the open list puts back the row it was on.
  act Combo1 click
  keys alt+Down
  see Combo1.open open
  keys Up Up Escape
  see Combo1.open closed
  see Combo1 '*.JPEG'
  see Combo1.row 3 only windows "the Windows box's chosen row once went astray"
  keys Up
  see Combo1 '*.JPG'
  see List1 'p1.JPG | p2.JPG | p3.JPG'

  journey "the pattern box: the arrows over the closed box step through every pattern"
  folder "${jpegs[@]}"
  local pattern
  for pattern in '*.DOC' '*.JPG' '*.JPEG' '*.WAV' '*.BMP' '*.PIC' '*.DAT' '*.MP3' '*.MPG' '*.MOV' \
    '*.HTM' '*.HTML' '*.GIF' '*.ICO' '*.AVI'; do
    act Combo1 click
    keys Down
    see Combo1 "$pattern"
  done
  for _ in $(seq 13); do
    act Combo1 click
    keys Up
  done
  see Combo1 '*.JPG'
  see List1 'p1.JPG | p2.JPG | p3.JPG'

  journey "the pattern box: typing over it lists nothing anew"
  folder "${jpegs[@]}"
  act Combo1 click
  keys End shift+Home
  typing '*.JPG'
  see Combo1 '*.JPG'
  see List1 'a.TXT | b.TXT'

  journey "the drive list: to the card by clicks, back by Alt+Down and Enter, by the arrows, by typing"
  needs card
  folder a.TXT
  act Combo1 click
  keys Down
  see Combo1 '*.DOC'
  act Combo1 click
  keys Down
  see Combo1 '*.JPG'
  act Drive1 arrow
  see Drive1.open open
  see Drive1.whole "$card_entry" only linux "the Qt list's rows say whether they show whole"
  act Drive1 row "$card_entry"
  see Drive1 "$card_entry"
  see Drive1.fits yes only linux "the Qt box's dump says whether its text fits"
  see Dir1.top "$card_root"
  see List1 cover.JPG
  snapshot Kronabel main-card
  act Drive1 arrow
  see Drive1.open open
  keys Escape
  keys alt+Down $back_key Return
  see Drive1 "$start_drive"
  see Drive1.open closed
  see Dir1.top "$start_root"
  act Drive1 arrow
  see Drive1.open open
  keys Escape
  keys $to_card_key
  see Drive1 "$card_entry"
  keys $back_key
  see Drive1 "$start_drive"
  act Drive1 arrow
  see Drive1.open open
  keys Escape
  typing "$card_initial"
  see Drive1 "$card_entry"
  see List1 cover.JPG

  journey "the folder list: a double click opens a folder, Enter goes up, Down and Enter open it again" \
    only linux "the Wine probe does not read the folder list's row places"
  needs card
  folder a.TXT
  act Combo1 click
  keys Down
  act Combo1 click
  keys Down
  see Combo1 '*.JPG'
  act Drive1 arrow
  act Drive1 row "$card_entry"
  see List1 cover.JPG
  act Dir1 double-row DCIM
  see List1 'IMG_0001.JPG | IMG_0002.JPG | IMG_0003.JPG'
  act Dir1 row "$card_root"
  keys Return
  see List1 cover.JPG
  keys Down Return
  see List1 'IMG_0001.JPG | IMG_0002.JPG | IMG_0003.JPG'
  act Command2 click
  run c
  disk card/DCIM "c01.JPG c02.JPG c03.JPG"

  journey "Tab reaches the lists with their cursor shown; the count labels break after their caption" \
    only linux "the Wine probe reads no list cursor nor label lines; the Windows cursor is seen in its picture"
  folder a.TXT b.TXT c.TXT
  see text:Label1 '読込ファイル数　\n3　個'
  see text:Label2 '選択ファイル数　\n0　個'
  see Label1.lines 1
  see Label2.lines 1
  keys Tab Tab Tab Tab Tab
  see focus List1
  see List1.cursor 0
  keys Tab Tab
  see focus List2
  see List1.cursor -1
  keys shift+Tab shift+Tab
  see focus List1
  see List1.cursor 0
  keys ctrl+Down space
  see List2 b.TXT
  see text:Label2 '選択ファイル数　\n1　個'

  journey "a name cut short shows whole in a tooltip"
  folder "${long}_1.TXT" "${long}_2.TXT" s.TXT
  act List1 point-row "${long}_2.TXT"
  see tip "${long}_2.TXT"
  snapshot Kronabel main-tip
  act List1 point-row s.TXT
  see tip ''

  journey "a folder name cut short shows whole in a tooltip" \
    only linux "the Windows folder list shows no tooltip"
  folder s.TXT "${long}_folder/"
  act Dir1 point-row "${long}_folder"
  see tip "${long}_folder"

  journey "a long photo name: the photo tip shows it whole, no tooltip over it"
  # A long name that is no photo has its tooltip; straight after it, the
  # next name's tooltip comes at once, before its photo tip.
  folder a.TXT "photo:${long}.JPG" "${long}_notes.JPG" photo:short.JPG
  act Combo1 arrow
  act Combo1 row '*.JPG'
  see List1 "short.JPG | ${long}.JPG | ${long}_notes.JPG"
  act List1 point-row "${long}_notes.JPG"
  see tip "${long}_notes.JPG"
  act List1 point-row "${long}.JPG"
  see photo "${long}.JPG"
  see photo.caption "${long}.JPG\\n*" only linux "the Windows tip draws its caption"
  stays tip ''
  act List1 point-row short.JPG
  see photo short.JPG

  journey "the buttons by a click, Space and Enter; the lists by clicks and the wheel" \
    only linux "the Wine probe reads no button captions"
  folder "${names[@]}"
  act Command1 click
  see text:Command1 大文字
  see Combo1 '*.txt'
  keys space
  see text:Command1 小文字
  see Combo1 '*.TXT'
  keys Return
  see text:Command1 大文字
  keys space
  act List1 wheel 3
  see List1.top '!n01.TXT'
  see List2.count 0
  act List1 row n15.TXT
  see List2.count 1
  see List1.count 29
  act Command2 click
  see List2.count 30
  see List1.count 0
  keys Return
  act Command3 click
  see List1.count 30
  see List2.count 0
  keys space
  act Command2 click
  keys space
  see List2.count 30
  act Command3 click
  act Command2 click
  keys Return
  see List2.count 30

  journey "the option buttons and the width menu by clicks and keys; 元に戻す and 終了 by clicks" \
    only linux "the Wine probe reads no option buttons, menus or captions"
  folder "${names[@]}"
  act Command2 click
  act Option2 click
  see Option2.checked 1
  see Text6.enabled no
  see menubar:設定 disabled
  keys Up
  see Option1.checked 1
  see Text6.enabled yes
  act menubar:設定 click
  see menu:桁数固定 shown
  act menu:桁数固定 click
  see "menu:３桁(001-999)" shown
  act "menu:３桁(001-999)" click
  see text:Label8 桁数３桁固定
  act menubar:設定 click
  see menu:桁数固定 shown
  keys Down Right Return
  see text:Label8 桁数２桁固定
  run k
  disk folder "$(printf 'k%02d.TXT ' $(seq 1 30) | sed 's/ $//')"
  act menubar:ファイル click
  see menu:元に戻す shown
  act menu:元に戻す click
  see focus QPushButton
  keys y
  see focus '!QPushButton'
  disk folder "${names[*]}"
  act menubar:ファイル click
  see menu:終了 shown
  act menu:終了 click
  see program ended

  journey "the help menu: the quick manual by a click, the about window by the keys" \
    only linux "the Windows manual and about window are pictured and measured by the Wine display test"
  folder a.TXT b.TXT c.TXT
  snapshot Kronabel main
  act menubar:ヘルプ click
  see menu:簡易マニュアル shown
  act menu:簡易マニュアル click
  see "window:　簡易マニュアル" shown
  snapshot "　簡易マニュアル" manual
  keys Return
  see "window:　簡易マニュアル" gone
  act menubar:ヘルプ click
  see menu:バージョン情報 shown
  keys Up Return
  see window:バージョン情報 shown
  snapshot バージョン情報 about
  keys Return
  see window:バージョン情報 gone

  journey "the details: opened from the question, the first stop chosen, End to the last row"
  folder "${many[@]}" x0150.TXT/
  act Command2 click
  act Text2 click
  typing x
  act Command4 click
  see window:変換開始確認 shown
  act 詳細を表示... click
  see window:変換の詳細 shown
  see details.chosen "f150.TXT → x0150.TXT　（同じ名前のフォルダがあるため、ここで止まります）"
  keys End
  see details.last "f300.TXT → x0300.TXT"
  keys Escape
  see window:変換の詳細 gone
  see window:変換開始確認 shown
  keys n
  see window:変換開始確認 gone
  disk folder "$(printf 'f%d.TXT ' $(seq 1 300))x0150.TXT"
  journey ""
}
