# The skin zip the installer carries holds exactly its 61 files, flat; every
# image has its size at each scale; the layouts parse and name every control,
# image and carried text the windows rely on; drawing and packing again gives the same bytes.
source "$(dirname "$0")/lib.sh"
PY=/usr/bin/python3
SKIN_ZIP=$TARN_BUILD_DIR/payload/skin.zip
[ -f "$SKIN_ZIP" ] || fail "no skin zip at $SKIN_ZIP"

WORK=$(mktemp -d /tmp/tarn-skin.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

"$PY" - "$SKIN_ZIP" <<'EOF' || fail "skin package content"
import io, re, sys, zipfile
import xml.etree.ElementTree as ET
from PIL import Image

SIZES = {
    "Window_shadow.png": (624, 424), "bg_main.png": (640, 400), "bg_banner1.png": (640, 400),
    "bg_banner2.png": (640, 400), "bg_banner3.png": (640, 400), "bg_finished.png": (640, 400),
    "bg_more.png": (640, 88), "bg_dialog.png": (480, 480), "appname.png": (96, 24),
    "btn_bg.png": (180, 136), "btn_bg_shadow.png": (94, 38), "btn_close.png": (22, 66),
    "btn_check.png": (72, 72), "btn_up_down.png": (36, 54), "progress_fore.png": (400, 4),
    "loading.png": (200, 20), "messagebox_icon_16x16.png": (16, 64), "hscrollbar.png": (102, 36),
    "vscrollbar.png": (36, 102),
}
ONE_SCALE = {"Window_shadow.png", "hscrollbar.png", "vscrollbar.png"}
SAME_AT_EVERY_SCALE = {"bg_dialog.png", "progress_fore.png"}
LAYOUTS = {
    "wnd_main_zh_CN.xml": "btn_close label_logoname label_version1 label_version2 label_des tab_main_view "
        "background_label background_layout check_agree btn_start ver_userdefine edit_installpath "
        "edit_datapath option_more label_install_percent pro_install check_shortcut btn_more "
        "btn_liscense btn_privacy btn_run btn_browseinstpath btn_browsedatapath",
    "messagebox_zh_CN.xml": "txt_caption txt_tips1 txt_tips2 txt_icon btn_ok btn_no btn_close btn_link "
        "label_no label_ok check_1 check_2 options_lyt",
    "loadingbox.xml": "txt_caption txt_info ring_loading btn_close",
    "wnd_agreement_zh_CN.xml": "label_title btn_close agreement_browser agreement_text",
    "wnd_privacy_zh_CN.xml": "label_title btn_close privacy_browser privacy_text",
    "font_zh_CN.xml": "",
}
errors = []
expected = {}
for name, (w, h) in SIZES.items():
    expected[name] = (w, h)
    if name not in ONE_SCALE:
        for suffix, factor in (("@150", 1.5), ("@200", 2)):
            size = (w, h) if name in SAME_AT_EVERY_SCALE else (int(w * factor), int(h * factor))
            expected[name.replace(".png", suffix + ".png")] = size
zf = zipfile.ZipFile(sys.argv[1])
names = zf.namelist()
TEXTS = {"agreement_zh_CN.txt", "privacy_zh_CN.txt"}
want = set(expected) | set(LAYOUTS) | TEXTS | {"install.ico", "zip_skin.bat"}
if len(want) != 61 or sorted(names) != sorted(want):
    errors.append(f"entries: missing {sorted(want - set(names))}, extra {sorted(set(names) - want)}, "
                  f"{len(names)} in all")
for info in zf.infolist():
    if "/" in info.filename or "\\" in info.filename:
        errors.append(f"{info.filename}: not flat")
    if info.compress_type not in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
        errors.append(f"{info.filename}: method {info.compress_type}")
for name, size in expected.items():
    if name in names:
        got = Image.open(io.BytesIO(zf.read(name))).size
        if got != size:
            errors.append(f"{name}: {got}, want {size}")

# The pages' copies: UTF-8 text, and each named by its window's text view.
for name in TEXTS & set(names):
    try:
        if not zf.read(name).decode("utf-8").strip():
            errors.append(f"{name}: empty")
    except UnicodeDecodeError:
        errors.append(f"{name}: not UTF-8")
for layout, view, name in (("wnd_agreement_zh_CN.xml", "agreement_text", "agreement_zh_CN.txt"),
                           ("wnd_privacy_zh_CN.xml", "privacy_text", "privacy_zh_CN.txt")):
    if layout in names:
        views = [e for e in ET.fromstring(zf.read(layout)).iter("TextView") if e.get("name") == view]
        if len(views) != 1 or views[0].get("textfile") != name or views[0].get("visible") != "false":
            errors.append(f"{layout}: {view} does not name {name} hidden")

IMAGE = re.compile(r"file='([^']+)'(?:\s+source='(\d+),(\d+),(\d+),(\d+)')?")
for layout, controls in LAYOUTS.items():
    if layout not in names:
        continue
    root = ET.fromstring(zf.read(layout))
    if root.tag != "Window":
        errors.append(f"{layout}: root is {root.tag}")
    found = {e.get("name") for e in root.iter() if e.get("name")}
    for control in controls.split():
        if control not in found:
            errors.append(f"{layout}: no control {control}")
    if layout != "font_zh_CN.xml":
        if root.get("shadowimage") != "Window_shadow.png" or root.get("shadowsize") != "12" \
                or root.get("shadowcorner") != "12,12,12,12":
            errors.append(f"{layout}: no window shadow")
        if [e.get("source") for e in root.iter("Include")] != ["font_zh_CN.xml"]:
            errors.append(f"{layout}: does not include the fonts")
    for element in root.iter():
        for attribute, value in element.attrib.items():
            if element.tag == "Default":
                continue  # scroll-bar styles name a bitmap the skin never had
            images = IMAGE.findall(value) or ([(value, '', '', '', '')] if value.endswith(".png") else [])
            for file, *rect in images:
                if file not in expected:
                    errors.append(f"{layout}: {attribute} names {file}, not in the skin")
                elif rect[0]:
                    l, t, r, b = map(int, rect)
                    w, h = expected[file]
                    if not (0 <= l < r <= w and 0 <= t < b <= h):
                        errors.append(f"{layout}: {attribute} source {l},{t},{r},{b} outside {file}")
    for browser in root.iter("WebBrowser"):
        if not re.fullmatch(r"https?://[^\"'<>& ]+", browser.get("homepage", "")):
            errors.append(f"{layout}: homepage {browser.get('homepage')!r}")
print("\n".join(errors), file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

# Drawn again and packed with the build's other files, the skin is the same
# zip, byte for byte.
"$PY" "$TARN_SOURCE_DIR/setup/Res/skin_inst/make_skin.py" "$WORK/images" || fail "the generator failed"
"$PY" "$TARN_SOURCE_DIR/cmake/pack_flat_zip.py" "$WORK/skin.zip" "$WORK/images" \
    "$TARN_BUILD_DIR/skin/files" || fail "packing failed"
cmp "$WORK/skin.zip" "$SKIN_ZIP" || fail "a second run gives other bytes"
echo "ok"
