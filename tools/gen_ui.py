#!/usr/bin/env python3
"""Writes the interface scene data: assets/UI/Screens.json (every screen, the HUD, the pop-ups,
the transition and the daily-reward canvas, with the screen manager on the root) and
assets/UILoader.json (the loading overlay made on demand). Layout is in canvas units of the
1080x1920 portrait reference; positions are from the parent's anchor point, y up.

Run from anywhere: python3 tools/gen_ui.py
"""
import json
import os
import re
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# A bright casual palette.
NAVY = "#1b2a5e"
NAVY_T = "#1b2a5ed9"
WHITE = "#ffffff"
GREEN = "#2fcf6a"
ORANGE = "#ff9a1f"
PINK = "#ff4f8b"
BLUE = "#2e9bff"
PURPLE = "#9b5cff"
YELLOW = "#ffd23f"
RED = "#ff4747"
GREY = "#c9cfdc"
DIM = "#0b1233a6"
CLEAR = "#00000000"

BOLD = "DejaVuSans-Bold"

# The bottom of every screen is kept free for the ad network's banner strip (150 units high at
# the bottom centre): no control may reach below this line.
BANNER_ROOM = 150
ROUNDED = "Generated/RoundedRect"
CIRCLE = "Generated/Circle"


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, sprite=None, raycast=False, **extra):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        if sprite == ROUNDED:
            c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size, color=WHITE, rich=False, align="MiddleCenter", bold=True, fixed=False):
    # Rich text everywhere: the screen manager writes coin amounts with the inline coin sprite.
    # fixed: the code writes this label, so its authored text is a placeholder left untranslated.
    c = {"type": "RichLabel", "text": value, "fontSize": size, "color": color,
         "alignment": align, "raycastTarget": False}
    if bold:
        c["font"] = BOLD
    if fixed:
        c[FIXED] = True
    return c


# --- translation ------------------------------------------------------------------------------
# Every label with words in its authored text gets a LocalizedText, which swaps the text for the
# device language's translation (assets/Localization/<Language>.csv) when first shown. Labels the
# code fills are left out, by the fixed flag of text() or by their object path here, and so are
# symbols that read the same in every language. A translated label shrinks to fit (down to 60 % of
# its size) when a translation is longer than the authored text.
FIXED = "_fixed"
UNTRANSLATED = ("Home/LevelPill/HomeLevel", "LanguageRow/LanguageButton/Text", "ConfirmBuy/Body/Question", "DistanceCount/Multiplier",
                "ItemShop/Lock", "PauseButton/Text", "Home/TitleBanner/Title",
                "GDPRPopUpUI/Panel/GameName")


# Text that carries information is at least 56 canvas units (28 pixels on a 540x960 phone screen,
# read at arm's length); a translation may shrink a label to fit, but not below that.
READABLE = 56


def shrunk_size(size):
    return max(round(size * 0.6), min(size, READABLE))


def has_words(value):
    return re.search(r"[^\W\d_]", re.sub(r"<[^>]*>", "", value)) is not None


def localize_labels(obj, path=""):
    path = f"{path}/{obj['name']}" if path else obj.get("name", "")
    comps = obj.get("components", [])
    for c in comps:
        if c.get("type") in ("Label", "RichLabel"):
            fixed = c.pop(FIXED, False) or any(path.endswith(p) for p in UNTRANSLATED)
            if not fixed and has_words(c.get("text", "")) and not any(
                    k.get("type") == "LocalizedText" for k in comps):
                comps.append({"type": "LocalizedText"})
                if "autoSize" not in c:
                    c.update(autoSize=True, fontSizeMax=c["fontSize"], fontSizeMin=shrunk_size(c["fontSize"]))
                break
    for child in obj.get("children", []):
        localize_labels(child, path)


def el(name, components=(), children=(), active=True, **r):
    o = {"name": name, "components": [rect(**r)] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, value, fs, color=WHITE, rich=False, align="MiddleCenter", active=True, line=None, **r):
    t = text(value, fs, color, rich, align)
    if line:
        t["lineSpacing"] = line
    return el(name, [t], active=active, **r)


def shine(w, h):
    # A light band over the top of a button face: reads as a glossy, pressable surface.
    return el("Shine", [image("#ffffff33", ROUNDED)], size=(w - 28, h * 0.3), pos=(0, h * 0.28))


def button(name, caption, calls, size, pos=(0, 0), color=GREEN, font=64, anchor=(0.5, 0.5), active=True,
           caption_color=WHITE, children=(), sprite=ROUNDED):
    w, h = size
    comps = [image(color, sprite, raycast=True), {"type": "Button"}, {"type": "ButtonOnClick"}]
    if calls:
        comps.append({"type": "ButtonAction", "onClick": calls})
    kids = [shine(w, h)] if sprite == ROUNDED else []
    if caption:
        # A margin all round: a two-line caption must not fill its button edge to edge.
        kids.append(label("Text", caption, font, caption_color, rich="<sprite" in caption, size=(w - 40, h - 30)))
    return el(name, comps, kids + list(children), active=active, size=size, pos=pos, anchor=anchor)


def with_effect(obj, *components):
    # An element with extra behaviour: a zoom, a shake, a blink, a theme colour.
    obj["components"].extend(components)
    return obj


ZOOM_IN = {"type": "TextZoomIn", "ZoomInTime": 0.35, "EaseType": "OutBack"}
SHAKE = {"type": "ShakeAnimation", "RotateValue": 6, "Loops": 2}


def backdrop(color=DIM):
    return el("Backdrop", [image(color, raycast=True)], stretch=True)


def panel(name, size, pos=(0, 0), color=WHITE, children=(), raycast=True):
    return el(name, [image(color, ROUNDED, raycast=raycast)], children, size=size, pos=pos)


def coin_pill(name, count_name, pos, anchor, plus=None):
    kids = [el("CoinIcon", [image(WHITE, "Generated/Coin")], size=(96, 96), pos=(-105, 0)),
            label(count_name, "0", 66, WHITE, rich=True, align="MiddleLeft", size=(190, 100), pos=(50, 0))]
    if plus:
        kids.append(button("MoreCoinsButton", "+", plus, (96, 96), pos=(200, 0), color=GREEN, font=72))
    return el(name, [image(NAVY_T, ROUNDED)], kids, size=(330, 116), pos=pos, anchor=anchor)


# --- the screens ------------------------------------------------------------------------------

def hud():
    # The wallet draws above the screens' dimmed backdrops (win, game over): it stays bright, it
    # is the player's, not a control that is off.
    top = el("Top", [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 1},
                     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                      "matchWidthOrHeight": 0.5}],
             [coin_pill("CoinCounter", "Coins", pos=(-195, -95), anchor=(1, 1))], stretch=True)
    gauge = el("LevelGauge", [], [
        el("Track", [image(NAVY_T, ROUNDED)], size=(440, 52)),
        el("Fill", [image(YELLOW, None, imageType="Filled", fillMethod="Horizontal", fillAmount=0.0)],
           size=(420, 32)),
        el("CurrentBadge", [image(GREEN, CIRCLE)], [label("Current", "1", 58, WHITE, size=(110, 110))],
           size=(120, 120), pos=(-270, 0)),
        el("NextBadge", [image(ORANGE, CIRCLE)], [label("Next", "2", 58, WHITE, size=(110, 110))],
           size=(120, 120), pos=(270, 0)),
    ], size=(660, 130), pos=(0, -225), anchor=(0.5, 1))
    play = el("Play", [], [
        # The press area of the flight: behind everything else of the HUD, over the 3D view.
        el("PlayArea", [image(CLEAR, raycast=True),
                        {"type": "PointerDownAction", "onPointerDown": "BallonManager.Tap"}], stretch=True),
        gauge,
        button("PauseButton", "II", "Uimanager.OpenPause", (130, 130), pos=(105, -100), anchor=(0, 1),
               color=WHITE, caption_color=NAVY, font=60),
    ], stretch=True)
    # Wide enough for the longest translation of its caption at the readable size.
    speed = button("Speed", None, "Uimanager.UpdateSpeedIcon", (600, 124), pos=(330, 130), anchor=(0, 0),
                   color=NAVY_T, children=[
                       label("SpeedLabel", "SPEED", 56, WHITE, size=(390, 90), pos=(-95, 0)),
                       label("Speed1", "\u25b6", 60, YELLOW, size=(60, 90), pos=(145, 0)),
                       label("Speed2", "\u25b6", 60, YELLOW, size=(60, 90), pos=(200, 0)),
                       label("Speed3", "\u25b6", 60, YELLOW, size=(60, 90), pos=(255, 0), active=False),
                   ])
    run = el("Run", [], [
        speed,
        # Shown together by the screen manager during the distance run; the track lies under
        # the time gauge, the live label shows the current bonus multiplier. They sit on a card
        # under the flight: the run is flown high, and at the top they covered the balloons.
        el("DistanceCount", [], [
            el("Card", [image(NAVY_T, ROUNDED)], size=(940, 380), pos=(0, -1215), anchor=(0.5, 1)),
            el("GaugeTrack", [image(NAVY_T, ROUNDED)], size=(720, 64), pos=(0, -1210), anchor=(0.5, 1)),
            el("Multiplier", [text("X 1 bonus ", 92, YELLOW, rich=True),
                              {"type": "MetterCount", "countDynamically": True}],
               size=(900, 130), pos=(0, -1320), anchor=(0.5, 1)),
        ], active=False, stretch=True),
        el("DistanceGauge", [image(ORANGE, None, imageType="Filled", fillMethod="Horizontal", fillAmount=1.0)],
           active=False, size=(700, 44), pos=(0, -1210), anchor=(0.5, 1)),
        label("DistanceHint", "Fly as far as you can!", 62, WHITE, rich=True, active=False, size=(900, 130),
              pos=(0, -1100), anchor=(0.5, 1)),
    ], stretch=True)
    return el("Hud", [], [top, play, run], stretch=True)


def home():
    balloons = [el(f"Balloon{i}", [image(c, CIRCLE)], [
        el("String", [image("#ffffffcc")], size=(6, 120), pos=(0, -110))], size=(130, 160), pos=(x, y))
        for i, (c, x, y) in enumerate(((RED, -200, 730), (YELLOW, 0, 760), (BLUE, 190, 720)))]
    pulse = {"type": "Animator", "states": [{"name": "Pulse", "loop": True, "tracks": [
        {"property": "scale", "keys": [{"t": 0, "v": 1, "ease": "InOutSine"}, {"t": 0.7, "v": 1.08, "ease": "InOutSine"},
                                        {"t": 1.4, "v": 1}]}]}]}
    return el("Home", [{"type": "TapDownButton", "OnTapDown": "Uimanager.LoadPlayScene"}], balloons + [
        panel("TitleBanner", (920, 300), pos=(0, 540), color=PINK, raycast=False, children=[
            label("Title", "BALLOON\nFLIGHT", 118, WHITE, size=(880, 290), line=0.9)]),
        panel("LevelPill", (500, 120), pos=(0, 310), color=NAVY_T, raycast=False, children=[
            label("HomeLevel", "Level 1", 70, WHITE, size=(480, 110))]),
        # The tap-to-play area is every spot outside the controls; this only shows the way.
        # The caption blinks between dim and full, so the box never stands empty.
        el("TapToPlay", [image("#1b2a5e99", ROUNDED), pulse], [
            with_effect(label("Caption", "TAP TO PLAY", 92, WHITE, size=(700, 180)),
                        {"type": "BlinkText", "blinkSpeed": 0.8, "minAlpha": 0.35}, {"type": "SetTextColor"}),
        ], size=(760, 210), pos=(0, -230)),
        button("ShopButton", "SHOP", "Uimanager.OpenShop", (400, 180), pos=(-260, -720), color=ORANGE, font=66),
        button("SettingsButton", None, ["Uimanager.OpenSetting", "OptionManager.SwitchIcon(true)"], (460, 180),
               pos=(250, -720), color=BLUE, children=[
                   label("IcOption", "\u2699", 64, WHITE, size=(80, 120), pos=(-170, 0)),
                   label("IcClose", "\u2715", 56, WHITE, active=False, size=(80, 120), pos=(-170, 0)),
                   label("Text", "SETTINGS", 56, WHITE, size=(340, 180), pos=(35, 0))]),
    ], stretch=True)


def pause():
    return el("Pause", [], [
        backdrop(),
        panel("Panel", (780, 660), children=[
            label("Title", "PAUSED", 110, NAVY, size=(700, 160), pos=(0, 170)),
            button("Resume", "RESUME", "Uimanager.OpenHud", (540, 180), pos=(0, -120), color=GREEN, font=72),
        ]),
    ], active=False, stretch=True)


def check_row(name, caption, y):
    return el(name + "Row", [], [
        label("Caption", caption, 66, NAVY, align="MiddleLeft", size=(460, 120), pos=(-140, 0)),
        el(name + "Toggle", [image(GREY, ROUNDED, raycast=True), {"type": "Toggle", "isOn": True,
                                                                 "graphic": f"#UI/Canvas/Settings/Panel/{name}Row/{name}Toggle/Check"},
                             {"type": "ToggleAction", "onValueChanged": f"OptionManager.Set{name}"},
                             {"type": "Switch", "_spriteOn": f"#UI/Canvas/Settings/Panel/{name}Row/{name}Toggle/Check",
                              "_spriteOff": f"#UI/Canvas/Settings/Panel/{name}Row/{name}Toggle/Off"}],
           [el("Check", [text("\u2713", 96, GREEN)], size=(130, 130)),
            el("Off", [text("\u2715", 72, "#8a93ad")], active=False, size=(130, 130))],
           size=(140, 140), pos=(250, 0)),
    ], size=(800, 150), pos=(0, y))


def settings():
    confirm = el("ConfirmReset", [image(DIM, raycast=True)], [
        panel("Body", (900, 640), children=[
            label("Question", "Reset all progress?", 70, NAVY, size=(800, 120), pos=(0, 180)),
            label("Warning", "Your levels and coins will be lost.", 56, "#5a6383", size=(800, 150), pos=(0, 50)),
            button("ConfirmResetYes", "RESET", "LevelManager.ResetSave", (430, 160), pos=(-225, -160), color=RED,
                   font=56),
            button("ConfirmResetNo", "CANCEL", "Uimanager.ActiveConfirmReset(false)", (430, 160), pos=(225, -160), font=56,
                   color=GREY, caption_color=NAVY),
        ]),
    ], active=False, stretch=True)
    return el("Settings", [], [
        backdrop("#1b2a5ee0"),
        panel("Panel", (920, 1300), pos=(0, 60), children=[
            label("Title", "SETTINGS", 104, NAVY, size=(860, 160), pos=(0, 560)),
            check_row("Music", "Music", 390),
            check_row("Sound", "Sound", 240),
            check_row("Vibration", "Vibration", 90),
            # The language on screen, in its own words; a press moves to the next of the five.
            el("LanguageRow", [], [
                label("Caption", "Language", 66, NAVY, align="MiddleLeft", size=(360, 120), pos=(-210, 0)),
                button("LanguageButton", "English", "OptionManager.NextLanguage", (400, 130), pos=(190, 0),
                       color=BLUE, font=56),
            ], size=(800, 150), pos=(0, -65)),
            button("RateButton", "RATE US\u00a0\u2605", "OptionManager.RateApp", (640, 150), pos=(0, -245), color=YELLOW,
                   caption_color=NAVY, font=60, children=[
                       el("RateUp", [image(PINK, CIRCLE)], [label("Mark", "\u2605", 44, WHITE, size=(60, 60))],
                          active=False, size=(70, 70), pos=(300, 60))]),
            button("ResetButton", "RESET PROGRESS", "Uimanager.ActiveConfirmReset(true)", (700, 170), pos=(0, -425),
                   color=RED, font=60),
        ]),
        button("SettingsBack", "BACK", ["Uimanager.OpenHome", "OptionManager.SwitchIcon(false)"], (420, 160),
               pos=(0, -820), color=BLUE),
        more_drop_down(),
        credits_panel(),
        confirm,
    ], active=False, stretch=True)


def more_drop_down():
    # The settings screen's "more" list: a header at the top right whose background grows down
    # over the entries; any tap closes it again.
    bg_height = 150 + 2 * 150 + 40
    width = 620  # the longest entry's translation at the readable size, with its symbol
    entries = el("Entries", [{"type": "CanvasGroup", "alpha": 0.0},
                             {"type": "VerticalLayoutGroup", "padding": {"top": 20}, "spacing": 10,
                              "childControlWidth": False, "childControlHeight": False}], [
        button("CreditsEntry", "CREDITS", "CreditsUI.Open", (width - 40, 140), color=PURPLE, font=56),
        button("RateEntry", "RATE US\u00a0\u2605", "OptionManager.RateApp", (width - 40, 140), color=YELLOW,
               caption_color=NAVY, font=56),
    ], size=(width - 20, bg_height - 150), pos=(0, -150), anchor=(0.5, 1), pivot=(0.5, 1))
    root = "#UI/Canvas/Settings/More/"
    return el("More", [{"type": "CanvasGroup"},
                       {"type": "UIDropDown", "DropDownIcon": root + "Header/Closed", "DropDownShield": root + "Shield",
                        "DropDownSubstituteIcon": root + "Header/Open", "DropDownContainer": root + "Entries",
                        "DropDownBG": root + "Background", "DropDownCanvas": root + "Entries",
                        "OpenTime": 0.35, "CloseTime": 0.3, "FadeInTime": 0.15, "FadeOutTime": 0.15,
                        "OpenEase": "OutBack", "CloseEase": "InQuad"}], [
        # Over the whole screen while the list is open: the list covers part of the panel, and a
        # press beside it only closes it.
        el("Shield", [image("#0b123340", raycast=True)], active=False, size=(6000, 6000)),
        el("Background", [image(NAVY_T, ROUNDED), {"type": "CanvasGroup", "alpha": 0.0}],
           size=(width, bg_height), pos=(0, -10), anchor=(0.5, 1), pivot=(0.5, 1)),
        entries,
        el("Header", [image(BLUE, ROUNDED)], [
            shine(500, 150),
            label("Text", "MORE", 56, WHITE, size=(360, 150), pos=(-40, 0)),
            arrow_button("Closed", "\u25bc", "UIDropDown.OnClickDropDownIcon", True),
            arrow_button("Open", "\u25b2", "UIDropDown.OnCloseDropDownIcon", False),
        ], size=(500, 150), anchor=(0.5, 1), pivot=(0.5, 1)),
    ], size=(500, 150), pos=(-(width // 2 + 30), -90), anchor=(1, 1), pivot=(0.5, 1))


def arrow_button(name, arrow, call, active):
    # The whole header is the press area; the arrow sits at its right end.
    return el(name, [image(CLEAR, raycast=True), {"type": "Button"}, {"type": "ButtonOnClick"},
                     {"type": "ButtonAction", "onClick": call}], [
        label("Arrow", arrow, 44, WHITE, size=(80, 150), pos=(190, 0))], active=active, size=(500, 150))


def credits_panel():
    # The credits roll over the whole screen beside a thin margin strip (the panel takes the
    # canvas width minus that strip), shown from the drop-down, closed by a tap.
    return el("CreditsLayer", [], [
        el("Margin", [image(CLEAR)], size=(60, 1920), anchor=(0, 0.5), pos=(30, 0)),
        el("Credits", [image(CLEAR, raycast=True),
                       {"type": "CanvasGroup", "alpha": 0.0, "interactable": False, "blocksRaycasts": False},
                       {"type": "Button"}, {"type": "ButtonAction", "onClick": "UIPanel.DeactivatePanel"},
                       {"type": "CreditsUI", "isActiveOnStart": False, "DisableObjectOnDeactivation": True,
                        "FadeInTime": 0.3, "FadeOutTime": 0.3, "CreditsRollTime": 90,
                        "CreditsRollPanel": "#UI/Canvas/Settings/CreditsLayer/Credits/Roll",
                        "CreditsText": "#UI/Canvas/Settings/CreditsLayer/Credits/Roll/Text"}], [
            # The dim reaches past the panel, over the margin strip and the ends of a tall screen;
            # a tap on it closes the credits like one on the panel.
            el("Dim", [image("#0b1233f2", raycast=True)], size=(1600, 6000)),
            el("Roll", [], [
                el("Text", [dict(text("", 52, WHITE, fixed=True), alignment="UpperCenter", lineSpacing=1.15)],
                   stretch=True),
            ], size=(900, 2600), pivot=(0.5, 1), pos=(0, -960)),
            # Over the roll, above the banner strip.
            # An opaque band from the bottom edge: the roll passes behind it, never under the banner.
            el("Hint", [image("#0b1233ff")], [label("Text", "TAP TO CLOSE", 56, YELLOW, size=(900, 90),
                                                    pos=(0, (BANNER_ROOM + 20) / 2 + 10))],
               size=(1600, BANNER_ROOM * 2 + 20), anchor=(0.5, 0), pivot=(0.5, 0)),
        ], size=(1020, 1920), anchor=(0, 0.5), pivot=(0, 0.5), pos=(60, 0)),
    ], stretch=True)


def figure():
    # The shop figure, at half size: the screen manager pops it in to scale 2.
    def dance(name, tracks, length):
        return {"name": name, "tracks": tracks, "length": length, "next": "Idle"}
    spin = [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.35, "v": 20}, {"t": 0.7, "v": -20},
                                               {"t": 1.0, "v": 0}]}]
    jump = [{"target": "Body", "property": "localPosition",
             "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.3, "v": [0, 60], "ease": "OutQuad"}, {"t": 0.6, "v": [0, 0]},
                      {"t": 0.8, "v": [0, 30]}, {"t": 1.0, "v": [0, 0]}]}]
    wiggle = [{"property": "scale", "keys": [{"t": 0, "v": 2}, {"t": 0.25, "v": [2.3, 1.8]}, {"t": 0.5, "v": [1.8, 2.3]},
                                              {"t": 0.75, "v": [2.2, 1.9]}, {"t": 1.0, "v": 2}]}]
    anim = {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "loop": True, "tracks": [
            {"target": "Body", "property": "localPosition",
             "keys": [{"t": 0, "v": [0, 0], "ease": "InOutSine"}, {"t": 0.8, "v": [0, 10], "ease": "InOutSine"},
                      {"t": 1.6, "v": [0, 0]}]}]},
        dance("Dance0", spin, 1.0), dance("Dance1", jump, 1.0), dance("Dance2", wiggle, 1.0)],
        "transitions": [{"from": "Any", "to": f"Dance{i}", "trigger": f"Dance{i}"} for i in range(3)]}
    body = "#UI/Canvas/Shop/ShopModel/Body/"
    look = {"type": "CustomiseCharacter", "bodyImages": [body + "Torso", body + "ArmL", body + "ArmR"],
            "hatPreview": body + "Hat"}
    return el("ShopModel", [anim, look], [
        el("Body", [], [
            el("Balloon", [image(RED, CIRCLE)], size=(90, 110), pos=(70, 150)),
            el("String", [image("#ffffffcc")], size=(4, 90), pos=(45, 75)),
            el("ArmL", [image(OUTFITS[0]["color"], ROUNDED)], size=(34, 110), pos=(-68, -20)),
            el("ArmR", [image(OUTFITS[0]["color"], ROUNDED)], size=(34, 110), pos=(68, -20)),
            el("Torso", [image(OUTFITS[0]["color"], ROUNDED)], size=(110, 150), pos=(0, -30)),
            el("Head", [image(SKIN, CIRCLE)], size=(100, 100), pos=(0, 80)),
            el("EyeL", [image(NAVY, CIRCLE)], size=(14, 14), pos=(-18, 88)),
            el("EyeR", [image(NAVY, CIRCLE)], size=(14, 14), pos=(18, 88)),
            el("Hat", [image(WHITE, ROUNDED)], active=False, size=(96, 44), pos=(0, 136)),
        ], size=(200, 300)),
    ], size=(200, 300), pos=(0, 230))


def popup_more_money():
    return el("MoreMoney", [image(DIM, raycast=True)], [
        panel("Body", (860, 760), children=[
            label("Title", "MORE COINS", 90, NAVY, size=(800, 140), pos=(0, 260)),
            label("Amount", "+100 <sprite index=0>", 110, ORANGE, rich=True, size=(800, 160), pos=(0, 80)),
            button("GetMore", "WATCH AD\u00a0\u25b6", "Uimanager.ShowRewardMoney", (560, 170), pos=(0, -110),
                   color=GREEN, font=64),
            button("NoThanks", "NO THANKS", "Uimanager.ActiveMoreMoney(false)", (460, 130), pos=(0, -275),
                   color=GREY, caption_color=NAVY, font=56),
        ]),
    ], active=False, stretch=True)


def popup_confirm_buy():
    return el("ConfirmBuy", [image(DIM, raycast=True)], [
        panel("Body", (900, 600), children=[
            label("Question", "Buy this item\nfor 25\u00a0<sprite index=0>?", 66, NAVY, rich=True, size=(800, 220),
                  pos=(0, 120)),
            button("BuyYes", "BUY", "ShopManager.ConfirmBuy", (430, 160), pos=(-225, -150), color=GREEN, font=56),
            button("BuyNo", "CANCEL", "ShopManager.CancelBuy", (430, 160), pos=(225, -150), color=GREY, font=56,
                   caption_color=NAVY),
        ]),
    ], active=False, stretch=True)


def shop():
    # The shop's buttons (UI/ItemShop) are created under List at start-up, one per outfit.
    # Three rows of three inside the panel, under its heading, above the banner strip; a tile is
    # wide enough for a lock reason on two lines.
    grid = {"type": "ShopGridLayout", "columns": 3, "cellSize": [308, 228], "spacing": [8, 8]}
    return el("Shop", [], [
        backdrop("#ffe7a8"),
        el("Rays", [image("#ffffff66", "Generated/Star", preserveAspect=True)], size=(1100, 1100), pos=(0, 360)),
        panel("TitleBanner", (700, 170), pos=(0, 840), color=ORANGE, raycast=False, children=[
            label("Title", "SHOP", 110, WHITE, size=(680, 160))]),
        coin_pill("ShopCoins", "ShopCoinCount", pos=(190, 700), anchor=(0.5, 0.5),
                  plus="Uimanager.ActiveMoreMoney(true)"),
        figure(),
        panel("Items", (960, 800), pos=(0, -390), children=[
            label("Caption", "OUTFITS", 60, NAVY, size=(900, 80), pos=(0, 350)),
            el("List", [grid], size=(940, 700), pos=(0, -45)),
        ]),
        el("NotEnoughMoney", [image(RED, ROUNDED), warn_animator(), SHAKE], [
            label("Text", "Not enough coins!", 60, WHITE, size=(860, 100))], active=False, size=(900, 110),
           pos=(0, 520)),
        button("ShopBack", "BACK", "Uimanager.OpenHome", (400, 150), pos=(0, -850), color=BLUE),
        popup_more_money(),
        popup_confirm_buy(),
    ], active=False, stretch=True)


def warn_animator():
    # The not-enough-coins warning: shown by the shop, pops up on the trigger, holds, shrinks away.
    return {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "loop": True, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0}]}]},
        {"name": "Warn", "next": "Idle", "length": 1.6, "tracks": [
            {"property": "scale", "keys": [{"t": 0, "v": 0, "ease": "OutBack"}, {"t": 0.25, "v": 1},
                                           {"t": 1.35, "v": 1, "ease": "InQuad"}, {"t": 1.6, "v": 0}]}]}],
        "transitions": [{"from": "Any", "to": "Warn", "trigger": "notenoughcoin"}]}


def new_item_popup():
    # The outfit the level just unlocked, offered over the whole win screen: its body pops in
    # (the screen manager scales the first child), a dim backdrop keeps presses off the screen
    # behind, and "no thanks" closes it for the win screen's own buttons. "Get it" sits above the
    # win screen's buttons, so that a press meant for them as the offer appears buys nothing.
    return el("NewItem", [image(DIM, raycast=True)], [
        panel("Body", (900, 1000), pos=(0, 140), children=[
            label("Caption", "NEW OUTFIT!", 100, PINK, size=(860, 150), pos=(0, 410)),
            el("Preview", [image(PURPLE, "Generated/Star", preserveAspect=True)], size=(300, 300), pos=(0, 170)),
            label("Price", "25 <sprite index=0>", 96, NAVY, rich=True, size=(600, 130), pos=(0, -60)),
            button("BuyItem", "GET IT", "ShopManager.CheckItemOnWinscreen", (620, 170), pos=(0, -205), color=GREEN,
                   font=80),
            button("SkipItem", "NO THANKS", "Uimanager.CloseNewItem", (460, 130), pos=(0, -390), color=GREY,
                   caption_color=NAVY, font=56),
            el("NotEnoughMoney", [image(RED, ROUNDED), warn_animator(), SHAKE], [
                label("Text", "Not enough coins!", 64, WHITE, size=(700, 110))], active=False, size=(760, 120),
                pos=(0, -60)),
        ]),
    ], active=False, stretch=True)


def win():
    # Entering the win screen brings back "next level" in place of "tap to continue".
    reset = {"type": "Animator", "states": [{"name": "Enter", "tracks": [
        {"target": "NextLevel", "property": "active", "keys": [{"t": 0, "v": 1}]},
        {"target": "TapToContinue", "property": "active", "keys": [{"t": 0, "v": 0}]}]}]}
    new_item = new_item_popup()
    return el("Win", [reset], [
        backdrop("#0b1a4a99"),
        with_effect(panel("Title", (900, 210), pos=(0, 660), color=YELLOW, raycast=False, children=[
            label("Text", "LEVEL COMPLETE!", 78, NAVY, size=(880, 200))]), ZOOM_IN),
        panel("CoinsPanel", (620, 160), pos=(0, 500), color=NAVY_T, raycast=False, children=[
            label("CoinCount", "0 <sprite index=0>", 96, WHITE, rich=True, size=(600, 150))]),
        button("DoubleReward", "x2 COINS\u00a0\u25b6", ["Uimanager.ShowRewardXTwo", "Uimanager.TapToContinue"],
               (640, 160), pos=(0, -230), color=PURPLE, font=64),
        button("NextLevel", "NEXT LEVEL", "LevelManager.NextLevel", (640, 180), pos=(0, -430), color=GREEN, font=74),
        button("TapToContinue", "Tap to continue", "LevelManager.NextLevel", (760, 170), pos=(0, -430),
               color="#1b2a5e66", font=62, active=False),
        button("ShopButton", "SHOP", "Uimanager.WinBackShop", (380, 200), pos=(-230, -700), color=ORANGE, font=60,
               children=[el("NewPin", [image(RED, CIRCLE)], [label("Mark", "!", 64, WHITE, size=(80, 80))],
                            active=False, size=(86, 86), pos=(100, 95))]),
        button("HomeButton", "HOME", "Uimanager.WinBackHome", (380, 200), pos=(230, -700), color=BLUE, font=60),
        new_item,  # last: over every other control of the screen
    ], active=False, stretch=True)


def game_over():
    return el("GameOver", [], [
        backdrop("#3a0b2aa6"),
        with_effect(panel("Title", (900, 220), pos=(0, 620), color=PINK, raycast=False, children=[
            label("Text", "OOPS! YOU FELL", 86, WHITE, size=(880, 200))]), ZOOM_IN),
        button("Revive", "REVIVE\u00a0\u25b6", "Uimanager.ShowRewardRevive", (640, 180), pos=(0, 150), color=PURPLE,
               font=72),
        button("Retry", "RETRY", "LevelManager.ResetLevel(true)", (640, 180), pos=(0, -90), color=GREEN, font=78),
        button("ShopButton", "SHOP", "Uimanager.GameOverBackShop", (380, 200), pos=(-230, -520), color=ORANGE, font=60),
        button("HomeButton", "HOME", "Uimanager.GameOverBackHome", (380, 200), pos=(230, -520), color=BLUE, font=60),
    ], active=False, stretch=True)


def transition():
    # Covers the screen while the level is rebuilt behind it (the swap is 0.5 s in), then opens.
    anim = {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "loop": True, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 0}]}]},
        {"name": "Play", "next": "Idle", "length": 0.9, "tracks": [
            {"property": "alpha", "keys": [{"t": 0, "v": 0, "ease": "OutQuad"}, {"t": 0.2, "v": 1},
                                           {"t": 0.6, "v": 1, "ease": "InQuad"}, {"t": 0.9, "v": 0}]},
            {"target": "Puff", "property": "scale", "keys": [{"t": 0, "v": 0.2, "ease": "OutBack"}, {"t": 0.35, "v": 1.6},
                                                             {"t": 0.9, "v": 3.0}]}]}],
        "transitions": [{"from": "Any", "to": "Play", "trigger": "Transition"}]}
    return el("Transition", [{"type": "CanvasGroup", "alpha": 0.0, "interactable": False, "blocksRaycasts": False},
                             image(BLUE), anim], [
        el("Puff", [image("#ffffffd0", CIRCLE)], size=(700, 700)),
        el("Balloon", [image(YELLOW, CIRCLE)], size=(150, 180), pos=(0, 40)),
    ], active=False, stretch=True)


def daily_gift():
    # The DAILY control; its badge shows while today's prize is waiting.
    return el("Gift", [image(PINK, ROUNDED, raycast=True), {"type": "Button"},
                       {"type": "ButtonAction", "onClick": "DailyRewardsInterface.OpenCalendar"}], [
        el("Star", [image(YELLOW, "Generated/Star", preserveAspect=True)], size=(84, 84), pos=(0, 28)),
        label("Caption", "DAILY", 56, WHITE, size=(226, 70), pos=(0, -46)),
        el("Badge", [image(RED, CIRCLE)], [label("Mark", "!", 56, WHITE, size=(66, 66))],
           size=(70, 70), pos=(108, 54), active=False),
    ], size=(250, 170), pos=(140, -100), anchor=(0, 1))


def daily_slot(day, prize):
    # Three days a row (the last row holds the skin day alone), wide enough for the day's title and
    # prize at the readable size; a long title takes two lines.
    row, col = (day - 1) // 3, (day - 1) % 3
    count = 3 if row < 2 else 1
    w, h = 270, 250
    x = (col - (count - 1) / 2.0) * (w + 18)
    y = 240 - row * 262
    skin = prize["unit"] != "Coins"
    return el("Day%d" % day, [image(PURPLE if skin else BLUE, ROUNDED)], [
        el("Today", [image(YELLOW, ROUNDED)], size=(w + 16, h + 16), active=False),
        el("Face", [image(PURPLE if skin else BLUE, ROUNDED)], size=(w, h)),
        # The code writes the day's title through the table ("Day {0}").
        el("Title", [dict(text("Day %d" % day, 56, WHITE, fixed=True), lineSpacing=0.85)], size=(w - 10, 116),
           pos=(0, 62)),
    ] + ([el("Icon", [image(WHITE, "Generated/Star", preserveAspect=True)], size=(64, 64), pos=(0, -32))]
         if skin else []) + [
        label("Prize", "", 56, WHITE, rich=True, size=(w, 62), pos=(0, -94 if skin else -40)),
        el("Check", [image("#1b2a5ecc", ROUNDED)], [label("Mark", "\u2714", 110, GREEN, size=(w, 200))],
           size=(w, h), active=False),
    ], size=(w, h), pos=(x, y))


def daily_calendar():
    # The calendar panel the DAILY control opens: seven prizes, today's framed, claimed ones ticked.
    return el("Calendar", [], [
        el("Backdrop", [image(DIM, raycast=True), {"type": "Button"},
                        {"type": "ButtonAction", "onClick": "DailyRewardsInterface.CloseCalendar"}], stretch=True),
        panel("Panel", (900, 1340), color=NAVY, children=[
            label("Title", "DAILY REWARD", 72, YELLOW, size=(680, 110), pos=(0, 580)),
            label("Subtitle", "Come back every day for a new prize!", 56, WHITE, size=(860, 140), pos=(0, 450)),
        ] + [daily_slot(i + 1, p) for i, p in enumerate(DAILY_PRIZES)] + [
            button("Claim", "CLAIM", "DailyRewardsInterface.ClaimToday", (600, 150), pos=(0, -560), color=GREEN,
                   font=60),
            button("CalendarClose", "\u2715", "DailyRewardsInterface.CloseCalendar", (96, 96), pos=(402, 622),
                   color=RED, font=60),
        ]),
    ], active=False, stretch=True)


def daily_interface():
    cal = "#UI/DailyReward/Calendar/Panel/"
    return {"type": "DailyRewardsInterface", "canvas": "#UI/DailyReward", "calendar": "#UI/DailyReward",
            "gift": "#UI/DailyReward/Gift", "badge": "#UI/DailyReward/Gift/Badge", "panel": "#UI/DailyReward/Calendar",
            "daySlots": [cal + "Day%d" % (i + 1) for i in range(len(DAILY_PRIZES))],
            "claimButton": cal + "Claim", "claimLabel": cal + "Claim/Text"}


def canvas(name, order, children, extra=()):
    return {"name": name, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5}] + list(extra), "children": children}



# --- room for the ad banner ------------------------------------------------------------------
# The ad network's banner is a strip over the bottom BANNER_ROOM units of the screen. Every
# control placed on a full-screen element is lifted clear of it (with a margin); a control that
# would land on something else when lifted moves to a free spot instead.
BANNER_MARGIN = 20
BANNER_MOVES = {"Shop/ShopBack": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [370, 130],
                                  "anchoredPosition": [205, 700]}}
CONTROLS = ("Button", "Toggle", "TapDownButton")


def make_room_for_banner(obj, path="", on_screen=True):
    path = f"{path}/{obj['name']}" if path else obj["name"]
    comps = obj.get("components", [])
    r = next((c for c in comps if c.get("type") == "RectTransform"), None)
    stretch = r is not None and r.get("anchorMin") == [0, 0] and r.get("anchorMax") == [1, 1] \
        and r.get("sizeDelta") == [0, 0]
    for key, move in BANNER_MOVES.items():
        if path.endswith(key):
            r.update(move)
            # The face and the caption follow the new size.
            w, h = move["sizeDelta"]
            for child in obj.get("children", []):
                cr = child["components"][0]
                if child["name"] == "Text":
                    cr["sizeDelta"] = [w - 40, h - 30]
                elif child["name"] == "Shine":
                    cr["sizeDelta"] = [w - 28, h * 0.3]
                    cr["anchoredPosition"] = [0, h * 0.28]
    if on_screen and r is not None and not stretch and r.get("anchorMin") == r.get("anchorMax") \
            and any(c.get("type") in CONTROLS for c in comps) and r["sizeDelta"][1] < 600:
        h = r["sizeDelta"][1]
        bottom = r["anchorMin"][1] * 1920 + r["anchoredPosition"][1] - r["pivot"][1] * h
        lift = BANNER_ROOM + BANNER_MARGIN - bottom
        if lift > 0:
            r["anchoredPosition"] = [r["anchoredPosition"][0], r["anchoredPosition"][1] + lift]
    for child in obj.get("children", []):
        make_room_for_banner(child, path, on_screen and (stretch or r is None or "Canvas" in
                                                         [c.get("type") for c in comps]))


def screens():
    ui = {"type": "Uimanager",
          "currencyCount": "#UI/Canvas/Hud/Top/CoinCounter/Coins",
          "currencyIcon": "#UI/Canvas/Hud/Top/CoinCounter/CoinIcon",
          "listSpeedIcon": ["#UI/Canvas/Hud/Run/Speed/Speed1", "#UI/Canvas/Hud/Run/Speed/Speed2",
                            "#UI/Canvas/Hud/Run/Speed/Speed3"],
          "transition": "#UI/TransitionCanvas/Transition",
          "gameOver": "#UI/Canvas/GameOver", "winScreen": "#UI/Canvas/Win", "shop": "#UI/Canvas/Shop",
          "home": "#UI/Canvas/Home", "hud": "#UI/Canvas/Hud", "pause": "#UI/Canvas/Pause",
          "setting": "#UI/Canvas/Settings",
          "dailyReward": "#UI/DailyReward",
          "fillLevel": "#UI/Canvas/Hud/Play/LevelGauge/Fill",
          "coinCount": "#UI/Canvas/Win/CoinsPanel/CoinCount",
          "buttonNextlvl": "#UI/Canvas/Win/NextLevel", "buttonTapToContinue": "#UI/Canvas/Win/TapToContinue",
          "buttonDoubleReward": "#UI/Canvas/Win/DoubleReward",
          "currentLevel": "#UI/Canvas/Hud/Play/LevelGauge/CurrentBadge/Current",
          "nextLevel": "#UI/Canvas/Hud/Play/LevelGauge/NextBadge/Next",
          "newItem": "#UI/Canvas/Win/NewItem",
          "newItemPreview": "#UI/Canvas/Win/NewItem/Body/Preview",
          "newItemPrice": "#UI/Canvas/Win/NewItem/Body/Price",
          "newPin": "#UI/Canvas/Win/ShopButton/NewPin",
          "distanceWinHint": "#UI/Canvas/Hud/Run/DistanceHint",
          "distanceJaugeDuration": "#UI/Canvas/Hud/Run/DistanceGauge",
          "distanceCount": "#UI/Canvas/Hud/Run/DistanceCount",
          "shopModel": "#UI/Canvas/Shop/ShopModel",
          "shopCurrencyCount": "#UI/Canvas/Shop/ShopCoins/ShopCoinCount",
          "confirmBuy": "#UI/Canvas/Shop/ConfirmBuy",
          "confirmBuytext": "#UI/Canvas/Shop/ConfirmBuy/Body/Question",
          "popMoreMoney": "#UI/Canvas/Shop/MoreMoney",
          "buttonGetMore": "#UI/Canvas/Shop/MoreMoney/Body/GetMore",
          "confirmReset": "#UI/Canvas/Settings/ConfirmReset",
          "homelevelCount": "#UI/Canvas/Home/LevelPill/HomeLevel",
          "noAdMessage": "#UI/Canvas/NoAdMessage"}
    daily = canvas("DailyReward", 5, [daily_gift(), daily_calendar()],
                   extra=[daily_interface(), {"type": "DailyRewards", "rewards": DAILY_PRIZES}])
    # A manager with the base placement: it moves itself under the singletons' holder, so it
    # sits on an object of its own rather than on the settings screen.
    options = {"name": "OptionManager", "components": [{
        "type": "OptionManager",
        "musicToggle": "#UI/Canvas/Settings/Panel/MusicRow/MusicToggle",
        "soundToggle": "#UI/Canvas/Settings/Panel/SoundRow/SoundToggle",
        "vibrationToggle": "#UI/Canvas/Settings/Panel/VibrationRow/VibrationToggle",
        "icOption": "#UI/Canvas/Home/SettingsButton/IcOption",
        "icClose": "#UI/Canvas/Home/SettingsButton/IcClose",
        "rateUp": "#UI/Canvas/Settings/Panel/RateButton/RateUp",
        "languageLabel": "#UI/Canvas/Settings/Panel/LanguageRow/LanguageButton/Text"}]}
    # The shop manager lives in the level scene; the screens hand it their parts.
    links = {"name": "ShopLinks", "components": [{
        "type": "ShopSceneLinks",
        "modelShop": "#UI/Canvas/Shop/ShopModel",
        "buyVfx": [],
        "dailySkin": "Shop/Items/" + DAILY["file"],
        "listParent": "#UI/Canvas/Shop/Items/List",
        "ItemShop": "UI/ItemShop",
        "notEnoughMoney": "#UI/Canvas/Shop/NotEnoughMoney",
        "winNewSkin": "#UI/Canvas/Win/NewItem",
        "winNotEnoughMoney": "#UI/Canvas/Win/NewItem/Body/NotEnoughMoney",
        "dailyRewards": "#UI/DailyReward"}]}
    return {"objects": [{"name": "UI", "components": [ui], "children": [
        options,
        links,
        canvas("Canvas", 0, [hud(), home(), shop(), win(), game_over(), pause(), settings(), no_ad_message()]),
        daily,
        canvas("TransitionCanvas", 100, [transition()]),
    ]}]}


def loader():
    return {"objects": [canvas("UILoader", 1000, [
        el("Background", [image("#0b1233b3", raycast=True), {"type": "Button"},
                          {"type": "ButtonAction", "onClick": "UILoader.OnClickLoaderBG"}], stretch=True),
        el("Spinner", [image(WHITE, "Generated/Ring")], [
            el("Dot", [image(YELLOW, CIRCLE)], size=(50, 50), pos=(0, 70))], size=(190, 190)),
        label("Caption", "Loading\u2026", 56, WHITE, size=(600, 100), pos=(0, -170)),
    ], extra=[{"type": "CanvasGroup", "alpha": 0.0},
              {"type": "UILoader", "isActiveOnStart": False, "DisableObjectOnDeactivation": True,
               "Loader": "#UILoader/Spinner"}])]}


def no_ad_message():
    # Told when a reward button finds no ad to show; it takes no taps, the screen stays usable.
    return el("NoAdMessage", [image(NAVY, ROUNDED)], [
        label("Text", "No ad available right now. Please try again later.", 58, WHITE, size=(900, 300), line=1.1),
    ], active=False, size=(960, 340), pos=(0, 380))


def gdpr_panel():
    # The consent pop-up, made from the resource "GDPRPanel" when the ad network says consent
    # rules apply; above the loading overlay (order 1000), below the ad network's own views.
    return {"objects": [canvas("GDPRPopUpUI", 1100, [
        backdrop("#0b1233e6"),
        panel("Panel", (960, 1400), children=[
            label("Title", "YOUR PRIVACY", 88, NAVY, size=(900, 140), pos=(0, 570)),
            label("GameName", "", 64, PINK, size=(900, 100), pos=(0, 450)),
            label("Body", "We and our ad partners use data from your device to show ads and to measure "
                          "them. Tap ACCEPT to agree and start playing.", 56, "#3a4266", size=(880, 600),
                  pos=(0, 60), line=1.1),
            button("PrivacyPolicy", "Privacy policy", "GDPRPopUpUI.OnClickPrivacyPolicyLink", (860, 170),
                   pos=(0, -320), color=GREY, caption_color=NAVY, font=56),
            button("Accept", "ACCEPT", "GDPRPopUpUI.OnRecieveGDPRConsent", (620, 180), pos=(0, -530), color=GREEN,
                   font=80),
        ]),
    ], extra=[{"type": "CanvasGroup", "alpha": 0.0},
              {"type": "GDPRPopUpUI", "isActiveOnStart": False,
               "PrivacyPolicyLink": "https://balloonflight.example/privacy",
               "GameName": "#GDPRPopUpUI/Panel/GameName"}])]}


# --- the shop's outfits -----------------------------------------------------------------------
# Prices and unlock levels follow the coin flow: a level pays roughly 20-90 coins, so an item
# costs two to six levels' worth and a new one unlocks every two or three levels of 21.
SKIN = "#ffd7b0"
OUTFITS = [
    {"file": "Base", "name": "base", "level": 0, "price": 0, "color": "#2fa6ff", "hat": None},
    {"file": "Sunny", "name": "sunny", "level": 2, "price": 60, "color": "#ffd23a", "hat": None},
    {"file": "Mint", "name": "mint", "level": 4, "price": 120, "color": "#35d49a", "hat": ("cap", "#ffffff")},
    {"file": "Grape", "name": "grape", "level": 6, "price": 180, "color": "#9b6bff", "hat": ("top", "#2b2540")},
    {"file": "Cherry", "name": "cherry", "level": 9, "price": 260, "color": "#ff4f6a", "hat": ("cone", "#ffd23f")},
    {"file": "Ocean", "name": "ocean", "level": 12, "price": 340, "color": "#1fc7d4", "hat": ("beanie", "#ff9a1f")},
    {"file": "Ninja", "name": "ninja", "level": 15, "price": 420, "color": "#30354a", "hat": ("band", "#e8322f")},
    {"file": "Royal", "name": "royal", "level": 18, "price": 520, "color": "#f2b705", "hat": ("crown", "#ffe14d")},
]
# Won from the daily-reward calendar, never bought.
DAILY = {"file": "Daily", "name": "veriz", "level": 1, "price": 0, "color": "#ff6fc8", "hat": ("bobble", "#ffffff")}
DAILY_PRIZES = [{"unit": "Coins", "amount": a} for a in (50, 75, 100, 125, 150, 200)] + [{"unit": "Veriz Skin", "amount": 1}]


def hat_parts(kind):
    # Primitives around the head of a figure (head pivot at 0, the head's top near y 0.95).
    if kind == "cap":
        return [("sphere", (0, 0.84, 0), (0.98, 0.52, 0.98)), ("cylinder", (0, 0.74, -0.22), (1.1, 0.05, 1.0))]
    if kind == "top":
        return [("cylinder", (0, 0.86, 0), (1.15, 0.05, 1.15)), ("cylinder", (0, 1.14, 0), (0.68, 0.55, 0.68)),
                ("cylinder", (0, 0.93, 0), (0.7, 0.09, 0.7), "#c0392b")]
    if kind == "cone":
        return [("cone", (0, 1.2, 0), (0.55, 0.65, 0.55)), ("sphere", (0, 1.55, 0), (0.2, 0.2, 0.2), "#ffffff")]
    if kind == "beanie":
        return [("sphere", (0, 0.82, 0), (1.04, 0.66, 1.04)), ("cylinder", (0, 0.66, 0), (1.06, 0.12, 1.06)),
                ("sphere", (0, 1.18, 0), (0.28, 0.28, 0.28), "#ffffff")]
    if kind == "band":
        return [("cylinder", (0, 0.62, 0), (1.05, 0.14, 1.05)), ("sphere", (0.12, 0.6, 0.5), (0.16, 0.16, 0.3))]
    if kind == "crown":
        parts = [("cylinder", (0, 0.98, 0), (0.7, 0.24, 0.7))]
        for x, z in ((0.28, 0), (-0.28, 0), (0, 0.28), (0, -0.28)):
            parts.append(("cone", (x, 1.18, z), (0.16, 0.2, 0.16)))
        parts.append(("sphere", (0, 0.98, -0.34), (0.12, 0.12, 0.06), "#e8322f"))
        return parts
    if kind == "bobble":
        return [("cylinder", (0, 1.12, 0), (0.05, 0.36, 0.05)), ("sphere", (0, 1.36, 0), (0.26, 0.26, 0.26))]
    raise ValueError(kind)


def hat_template(o):
    kind, color = o["hat"]
    mats = {}
    kids = []
    for i, part in enumerate(hat_parts(kind)):
        prim, pos, scale = part[:3]
        c = part[3] if len(part) > 3 else color
        mat = f"Shop/Materials/{o['file']}Hat" + ("" if c == color else str(len(mats)))
        mats.setdefault(mat, c)
        kids.append({"name": f"Part{i}", "position": list(pos), "scale": list(scale),
                     "components": [{"type": "MeshRenderer", "primitive": prim, "material": mat}]})
    for mat, c in mats.items():
        write(mat + ".json", {"type": "Material", "color": c, "smoothness": 0.5})
    write(f"Shop/Hats/{o['file']}.json", {"objects": [{"name": "Hat" + o["file"], "children": kids}]})
    return f"Shop/Hats/{o['file']}"


# A tiny PNG writer: the icons are flat shapes, no image library needed.
def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(t, data):
        return struct.pack(">I", len(data)) + t + data + struct.pack(">I", zlib.crc32(t + data) & 0xffffffff)
    doc = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(doc)


def rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def icon(o, size=128):
    # The figure in its outfit, front view: body, arms, head, eyes and the hat's outline.
    px = bytearray(size * size * 4)
    s = size / 128.0

    def put(x, y, c):
        i = (y * size + x) * 4
        px[i:i + 4] = bytes(rgb(c) + (255,))

    def shape(test, c):
        for y in range(size):
            for x in range(size):
                if test(x / s, y / s):
                    put(x, y, c)

    def rrect(x0, y0, x1, y1, r):
        def t(x, y):
            cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return t

    def ellipse(cx, cy, rx, ry):
        return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

    body = o["color"]
    shape(rrect(30, 78, 44, 116, 7), body)
    shape(rrect(84, 78, 98, 116, 7), body)
    shape(rrect(40, 70, 88, 124, 14), body)
    shape(ellipse(64, 52, 26, 26), SKIN)
    shape(ellipse(55, 54, 3.5, 3.5), NAVY)
    shape(ellipse(73, 54, 3.5, 3.5), NAVY)
    if o["hat"]:
        kind, c = o["hat"]
        if kind == "cap":
            shape(lambda x, y: ellipse(64, 40, 26, 16)(x, y) and y <= 40, c)
            shape(rrect(38, 37, 98, 43, 3), c)
        elif kind == "top":
            shape(rrect(46, 6, 82, 34, 3), c)
            shape(rrect(46, 26, 82, 31, 1), "#c0392b")
            shape(rrect(34, 32, 94, 38, 3), c)
        elif kind == "cone":
            shape(lambda x, y: 10 <= y <= 34 and abs(x - 64) <= (y - 10) * 0.75, c)
            shape(ellipse(64, 10, 6, 6), WHITE)
        elif kind == "beanie":
            shape(lambda x, y: ellipse(64, 42, 28, 20)(x, y) and y <= 42, c)
            shape(rrect(36, 36, 92, 44, 4), c)
            shape(ellipse(64, 20, 7, 7), WHITE)
        elif kind == "band":
            shape(rrect(37, 40, 91, 47, 3), c)
            shape(rrect(88, 42, 104, 47, 2), c)
        elif kind == "crown":
            shape(rrect(44, 26, 84, 38, 2), c)
            for x0 in (44, 57, 70):
                shape(lambda x, y, x0=x0: 14 <= y <= 27 and abs(x - (x0 + 7)) <= (y - 14) * 0.55, c)
        elif kind == "bobble":
            shape(rrect(62, 12, 66, 28, 1), c)
            shape(ellipse(64, 10, 7, 7), c)
    png(f"Shop/Icons/{o['file']}.png", size, size, px)
    return f"Shop/Icons/{o['file']}"


def item_asset(o):
    write(f"Shop/Materials/{o['file']}.json", {"type": "Material", "color": o["color"], "smoothness": 0.45})
    doc = {"type": "CustomisationItem", "name": o["name"], "iconPreview": icon(o), "price": o["price"],
           "levelUnlock": o["level"], "model": None, "material": f"Shop/Materials/{o['file']}",
           "hat": hat_template(o) if o["hat"] else None}
    write(f"Shop/Items/{o['file']}.json", doc)
    return f"Shop/Items/{o['file']}"


def shop_items():
    # Item 0, "base", is the starting outfit every player owns and the rivals wear; its unlock
    # level 0 is one no level is won at, so the win screen never offers it.
    paths = [item_asset(o) for o in OUTFITS]
    item_asset(DAILY)
    return paths


def item_button():
    # The shop's item button: icon, price badge (label first, the coin beside it), lock reason and
    # the worn marker. The shop writes the price; the label is rich text like every coin amount.
    root = "#ItemShop/"
    return {"objects": [el("ItemShop", [
        image("#eef1f8", ROUNDED, raycast=True), {"type": "Button"},
        {"type": "ButtonAction", "onClick": "ItemShopUI.ClickButton"},
        {"type": "ItemShopUI", "preview": root + "Preview", "pinEquiped": root + "Equiped",
         "price": root + "Price", "unlockText": root + "Lock"}], [
        el("Preview", [image(WHITE, "Generated/Star", preserveAspect=True)], size=(96, 96), pos=(0, 52)),
        el("Price", [image(NAVY, ROUNDED)], [
            label("Amount", "25 <sprite index=0>", 56, WHITE, rich=True, align="MiddleRight", size=(124, 66),
                  pos=(-28, 0)),
            el("CoinIcon", [image(WHITE, "Generated/Coin")], size=(52, 52), pos=(62, 0)),
        ], size=(200, 76), pos=(0, -70)),
        label("Lock", "Reach lvl 2", 56, NAVY, rich=True, active=False, size=(288, 124), pos=(0, -46), line=0.85),
        el("Equiped", [image(GREEN, CIRCLE)], [label("Check", "\u2713", 56, WHITE, size=(66, 66))],
           active=False, size=(70, 70), pos=(120, 82)),
    ], size=(308, 228))]}


def write(rel, doc):
    for obj in doc.get("objects", []):
        localize_labels(obj)
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    doc = screens()
    make_room_for_banner(doc["objects"][0])
    write("UI/Screens.json", doc)
    write("UILoader.json", loader())
    write("GDPRPanel.json", gdpr_panel())
    write("UI/ItemShop.json", item_button())
    shop_items()
    print("wrote UI/Screens.json, UILoader.json, GDPRPanel.json, UI/ItemShop.json and Shop/**")


if __name__ == "__main__":
    main()
