#!/usr/bin/env python3
"""The menus and the collection in scene 0 (the quit and rate dialogs, the how-to card, the extra
start-screen controls, the collection screen with its load panel) and scene 1, the scores screen.

tools/make_game_scene.py builds scene 0 and hands it to apply(); run on its own this writes
content/scenes/scores.json.  Layout in 1080x1920 reference pixels, y down.
"""

import json
from pathlib import Path

from scene_kit import (ACCENT, CARD, CARD_DEEP, DIM, GEM, GOLD, GREEN, INK, SKY, SOFT, TILE, VIOLET, image, label, obj,
                       rect, sounds, text)

ROOT = Path(__file__).resolve().parent.parent

# Shield characters and cookie looks, in the order of the collection screen. A counter of -1 is an
# item bought with gems; any other counter is the number of videos that unlock it. Item 0 of each
# list is owned from the start.
CHARACTERS = [  # (sprite, price, videos)
    ("shield-classic", 0, -1),
    ("shield-mint", 150, -1),
    ("shield-bee", 0, 3),
    ("shield-cat", 300, -1),
    ("shield-frost", 0, 2),
    ("shield-lava", 500, -1),
    ("shield-galaxy", 0, 5),
    ("shield-robot", 1000, -1),
]
COOKIES = [
    ("cookie", 0, -1),
    ("cookie-berry", 100, -1),
    ("cookie-mint", 0, 2),
    ("cookie-cocoa", 250, -1),
    ("cookie-lemon", 0, 3),
    ("cookie-sprinkle", 400, -1),
]
COOKIE_LOOKS = [c[0] for c in COOKIES]
SHIELD_SPRITE = CHARACTERS[0][0]
# Characters are square art with the paddle across the middle quarter.
SHIELD_SPRITE_SIZE = [1.6, 1.6]

LINK_URL = "https://vantelo.example/brivolt"
LEADERBOARD_URL = "https://vantelo.example/brivolt/leaderboard"


# ---- building blocks ----

def call(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, calls, anchor, pos, size, colour, sprite="ui/menu-pill", children=(), **extra):
    return obj(name, [rect(anchor, pos, size), image(sprite, colour), {"class": "Button", "onClick": list(calls)}],
               children, **extra)


def round_button(name, calls, anchor, pos, size, colour, icon, **extra):
    return button(name, calls, anchor, pos, (size, size), colour, "ui/menu-round",
                  [obj("Icon", [rect((0.5, 0.5), (0, -4), (size * 0.5, size * 0.5)), image(icon)])], **extra)


def caption(s, width, font=58, dx=0):
    return label("Caption", s, (0.5, 0.5), (dx, -6), (width, 110), font)


def pop_animator(card="Card", dim_alpha=0.8):
    """Dialog animation: the card springs open; with "isreverse" it shrinks away and the shade fades."""
    return {"class": "Animator", "flags": {"isreverse": False},
            "states": [
                {"name": "open", "clip": {"duration": 0.3, "tracks": {
                    "alpha": [[0, 0], [0.2, dim_alpha]],
                    f"{card}:scale": [[0, [0.6, 0.6, 1]], [0.22, [1.05, 1.05, 1], "easeOut"],
                                      [0.3, [1, 1, 1], "easeInOut"]]}}},
                {"name": "close", "clip": {"duration": 0.55, "tracks": {
                    "alpha": [[0, dim_alpha], [0.55, 0]],
                    f"{card}:scale": [[0, [1, 1, 1]], [0.12, [1.06, 1.06, 1], "easeOut"],
                                      [0.5, [0.05, 0.05, 1], "easeIn"]]}}}],
            "transitions": [{"to": "close", "when": "isreverse", "is": True}]}


def dialog(name, card_size, card_children, **extra):
    card = obj("Card", [rect((0.5, 0.5), (0, 0), card_size), image("ui/menu-card", CARD)], card_children)
    return obj(name, [rect(stretch=True), image(None, DIM), pop_animator()], [card], **extra)


# ---- scene 0: dialogs and the how-to card ----

def quit_dialog():
    kids = [
        obj("Badge", [rect((0.5, 0), (0, 0), (200, 200)), image("ui/menu-round", ACCENT)],
            [obj("Icon", [rect((0.5, 0.5), (0, -4), (100, 100)), image("ui/icon-quit")])]),
        label("Title", "Leaving so soon?", (0.5, 0), (0, 190), (760, 110), 72),
        label("Subtitle", "Your cookie will wait for you.", (0.5, 0), (0, 280), (760, 70), 44, SOFT),
        button("Stay", [call("#hub", "hideQuit")], (0.5, 0), (-175, 420), (320, 130), GREEN,
               children=[caption("Stay", 280)]),
        button("Quit", [call("#hub", "quit")], (0.5, 0), (175, 420), (320, 130), ACCENT,
               children=[caption("Quit", 280)]),
    ]
    return dialog("QuitPanel", (860, 560), kids, id="quitPanel")


def rate_dialog():
    stars = [obj(f"Star{i}", [rect((0.5, 0.5), ((i - 3) * 140, 0), (120, 120)), image("ui/rate-star"),
                              {"class": "Button", "onClick": [call("#rateStars", "RateStar", i)]}])
             for i in range(1, 6)]
    row = obj("Stars", [rect((0.5, 0), (0, 400), (720, 140)), {"class": "Rating",
                                                                 "stars": [f"#rateStars/Star{i}" for i in range(1, 6)]}],
              stars, id="rateStars")
    kids = [
        obj("Badge", [rect((0.5, 0), (0, 0), (200, 200)), image("ui/menu-round", GOLD)],
            [obj("Icon", [rect((0.5, 0.5), (0, -4), (110, 110)), image("ui/icon-star")])]),
        label("Title", "Enjoying Brivolt?", (0.5, 0), (0, 190), (780, 110), 72),
        label("Subtitle", "Tap the stars and tell us", (0.5, 0), (0, 280), (780, 70), 44, SOFT),
        row,
        button("RateNow", [call("#hub", "rateus")], (0.5, 0), (0, 580), (560, 140), GREEN,
               children=[caption("Rate now", 500)]),
        button("NotNow", [call("#hub", "hidePanel")], (0.5, 0), (0, 730), (400, 110), "#ffffff22",
               children=[caption("Not now", 360, 48)]),
    ]
    return dialog("RatePanel", (880, 860), kids, id="ratePanel", active=False)


def how_to_card():
    lines = ["Drag to move the shield.", "Knock things off the cookie.", "Touch gems to collect them.",
             "Spend gems in the collection."]
    kids = [label("Title", "How to play", (0.5, 0), (0, 110), (760, 110), 76)]
    for i, line in enumerate(lines):
        kids.append(obj(f"Line{i + 1}", [rect((0.5, 0), (0, 230 + i * 100), (760, 90))],
                        [obj("Dot", [rect((0, 0.5), (20, 0), (26, 26)), image("circle", [ACCENT, GEM, GOLD, GREEN][i])]),
                         label("Text", line, (0, 0.5), (420, 0), (700, 90), 42, SOFT, "left")]))
    kids.append(button("Close", [call("#hub", "Hideimg")], (0.5, 0), (0, 690), (420, 130), VIOLET,
                       children=[caption("Got it", 380)]))
    card = obj("Card", [rect((0.5, 0.5), (0, 0), (880, 820)), image("ui/menu-card", CARD)], kids)
    return obj("HowTo", [rect(stretch=True), image(None, DIM)], [card], id="howTo", active=False)


def dialogs_canvas():
    return obj("Dialogs", [{"class": "Canvas", "sortingOrder": 50}], [how_to_card(), quit_dialog(), rate_dialog()])


def start_controls():
    """Start-screen controls of the menus; they hide with the rest of the start screen."""
    return [
        round_button("QuitButton", [call("#hub", "showQuit")], (0, 0), (110, 110), 130, "#ffffff22", "ui/icon-quit",
                     id="quitButton"),
        round_button("InfoButton", [call("#hub", "shoimg")], (0, 0), (260, 110), 130, "#ffffff22", "ui/icon-info",
                     id="infoButton"),
        round_button("ScoresButton", [call("#hub", "showLeaderBoard")], (0, 1), (340, -200), 160, VIOLET,
                     "ui/icon-trophy", id="scoresButton"),
        round_button("LinkButton", [call("#hub", "OpenurlLink", LINK_URL)], (1, 1), (-340, -200), 160, VIOLET,
                     "ui/icon-link", id="linkButton"),
    ]


# The top row of the start screen: quit and info at the left, the last run's gem counter at the right
# (shown with the summary). The contest banner sits in the gap between them, on every screen shape.
CONTEST_LEFT, CONTEST_RIGHT = 350, 770


def contest_panel():
    """The contest banner the date check shows while a contest window is open (hidden at start)."""
    width = CONTEST_RIGHT - CONTEST_LEFT
    # A gentle beat draws the eye without moving the banner out of its slot.
    beat = {"class": "Animator", "states": [{"name": "beat", "clip": {"duration": 1.6, "loop": True, "tracks": {
        "Icon:rotation": [[0, -8], [0.8, 8, "easeInOut"], [1.6, -8, "easeInOut"]],
        "scale": [[0, [1, 1, 1]], [0.15, [1.04, 1.04, 1], "easeOut"], [0.4, [1, 1, 1], "easeIn"]]}}}]}
    return obj("ContestBanner", [rect((0, 0), ((CONTEST_LEFT + CONTEST_RIGHT) / 2, 110), (width, 100)),
                                 image("ui/menu-pill", GOLD), beat],
               [obj("Icon", [rect((0, 0.5), (55, -4), (60, 60)), image("ui/icon-trophy", "#7a4d00")]),
                label("Text", "Contest on!", (0.5, 0.5), (30, -6), (width - 110, 90), 44, "#3d2600")],
               id="contest", active=False)


# ---- scene 0: the collection screen ----

def tile(i, sprite, op, x, y, size=210):
    """A tile of the collection grid. CollectionTiles shows the badge of its state: "Chosen" (a tick),
    or, while locked, "Lock" with "Price" (gems) or "Videos" (videos still to watch)."""
    def corner(name, colour, icon):
        return obj(name, [rect((1, 0), (-30, 30), (66, 66)), image("ui/menu-round", colour)],
                   [obj("Icon", [rect((0.5, 0.5), (0, -2), (38, 38)), image(icon)])], active=False)

    def tag(name, icon, colour):
        return obj(name, [rect((0.5, 1), (0, -30), (170, 54)), image("ui/menu-pill", CARD_DEEP)],
                   [obj("Icon", [rect((0, 0.5), (34, -2), (36, 36)), image(icon)]),
                    label("Text", "0", (0, 0.5), (110, -3), (100, 54), 36, colour, "left")], active=False)

    return obj(f"Tile{i}", [rect((0.5, 0), (x, y), (size, size)), image("ui/menu-tile", TILE),
                            {"class": "Button", "onClick": [call("#charSelect", op, i)]}],
               [obj("Art", [rect((0.5, 0.5), (0, 0), (size * 0.92, size * 0.92)), image(sprite)]),
                corner("Chosen", GREEN, "ui/icon-check"), corner("Lock", ACCENT, "ui/icon-lock"),
                tag("Price", "gem", GOLD), tag("Videos", "ui/icon-video", INK)])


def grid(name, items, op, columns, tab_x, ident):
    gap = 30
    size = 210
    width = columns * size + (columns - 1) * gap
    tiles = []
    for i, (sprite, _, _) in enumerate(items):
        row, col = divmod(i, columns)
        in_row = min(columns, len(items) - row * columns)
        row_width = in_row * size + (in_row - 1) * gap
        x = -row_width / 2 + size / 2 + col * (size + gap)
        tiles.append(tile(i, sprite, op, x, 130 + row * (size + gap)))
    # The open tab's mark sits inside its grid, so it follows whichever grid is shown.
    mark = obj("TabMark", [rect((0.5, 0), (tab_x, -34), (300, 10)), image(None, ACCENT)])
    return obj(name, [rect((0.5, 0), (0, 1340), (width, 560), (0.5, 0))], [mark] + tiles, id=ident)


def collection_screen():
    header = [
        obj("Backdrop", [rect(stretch=True), image(None, SKY)]),
        round_button("Home", [call("#hub", "showHome")], (0, 0), (110, 120), 140, VIOLET, "ui/icon-home",
                     id="shopHome"),
        label("Title", "Collection", (0.5, 0), (0, 120), (560, 120), 84),
        obj("Gems", [rect((1, 0), (-165, 120), (250, 110)), image("ui/menu-pill", CARD_DEEP)],
            [obj("Icon", [rect((0, 0.5), (55, -4), (70, 70)), image("gem")]),
             label("Count", "0", (0, 0.5), (155, -6), (140, 90), 56, GEM, id="shopGems")]),
    ]
    preview = obj("Preview", [rect((0.5, 0), (0, 570), (900, 640)), image("ui/menu-card", CARD)], [
        obj("Halo", [rect((0.5, 0.5), (0, 0), (540, 540)), image("circle", "#ffffff10")]),
        obj("Item", [rect((0.5, 0.5), (0, 0), (520, 520)), image(CHARACTERS[0][0])], id="selImg"),
        obj("Lock", [rect((1, 0), (-95, 95), (130, 130)), image("ui/menu-round", ACCENT)],
            [obj("Icon", [rect((0.5, 0.5), (0, -4), (70, 70)), image("ui/icon-lock")])], id="lockBadge",
            active=False),
    ])
    select = button("Select", [call("#charSelect", "finalSelect")], (0.5, 0), (0, 975), (560, 130), GREEN,
                    children=[caption("Selected", 500)], id="btnSelect")
    component(select, "Button")["disabledTint"] = "#8a86a8"  # greyed while the viewed item is locked
    buy = button("Buy", [call("#charSelect", "BuyProd"), call("#charSelect", "BuyShort")], (0.5, 0), (0, 1125), (560, 130), GOLD,
                 children=[obj("Icon", [rect((0.5, 0.5), (-150, -6), (80, 80)), image("gem")]),
                           label("Price", "0", (0.5, 0.5), (10, -6), (200, 110), 60, "#3d2600", "left",
                                 id="buyPrice"),
                           label("Hint", "Buy", (0.5, 0.5), (190, -6), (120, 110), 48, "#3d2600")],
                 id="btnBuy", active=False)
    video = button("Video", [call("#charSelect", "LoadRewardedVideo")], (0.5, 0), (0, 1125), (560, 130), VIOLET,
                   children=[label("Count", "x0", (0.5, 0.5), (-40, -6), (150, 110), 64, INK, "right"),
                             obj("Icon", [rect((0.5, 0.5), (-185, -6), (80, 80)), image("ui/icon-video")]),
                             label("Hint", "to unlock", (0.5, 0.5), (165, -6), (230, 110), 42, SOFT, "left")],
                   id="btnVideo", active=False)
    tabs = [
        button("ShieldsTab", [call("#charSelect", "showChar")], (0.5, 0), (-230, 1270), (420, 110), CARD_DEEP,
               children=[caption("Shields", 380, 52)]),
        button("CookiesTab", [call("#charSelect", "showCookie")], (0.5, 0), (230, 1270), (420, 110), CARD_DEEP,
               children=[caption("Cookies", 380, 52)]),
    ]
    chars = grid("Characters", CHARACTERS, "characterSelect", 4, -230, "charPanel")
    cookies = grid("Cookies", COOKIES, "cookieSelect", 3, 230, "cookiePanel")
    cookies["active"] = False

    # Child 0 is the card; its child 2 carries the message.
    load_card = obj("Card", [rect((0.5, 0.5), (0, 0), (760, 520)), image("ui/menu-card", CARD)], [
        obj("Badge", [rect((0.5, 0), (0, 100), (170, 170)), image("ui/menu-round", VIOLET)],
            [obj("Icon", [rect((0.5, 0.5), (0, -4), (90, 90)), image("ui/icon-video")])]),
        obj("Dots", [rect((0.5, 0), (0, 390), (300, 110)), text(".", 130, GOLD), {"class": "loadingSc"}]),
        label("Message", "Loading", (0.5, 0), (0, 300), (700, 110), 72),
    ])
    load_panel = obj("LoadPanel", [rect(stretch=True), image(None, DIM), pop_animator()], [load_card],
                     id="loadPanel", active=False)

    tiles = {"class": "CollectionTiles", "shop": "#charSelect",
             "charTiles": [f"#charPanel/Tile{i}" for i in range(len(CHARACTERS))],
             "cookieTiles": [f"#cookiePanel/Tile{i}" for i in range(len(COOKIES))],
             "shortNotice": "#shortNotice", "celebration": "#celebration"}
    shop = {"class": "inventoryManager", "CharPanel": "#charPanel", "CookiePanel": "#cookiePanel",
            "gems": "#shopGems", "txt_buygem": "#buyPrice", "btn_select": "#btnSelect", "btn_buy": "#btnBuy",
            "btn_videoAd": "#btnVideo", "sel_img": "#selImg",
            "char_sprites": [c[0] for c in CHARACTERS], "cookie_Sprites": [c[0] for c in COOKIES],
            "Charprice": [c[1] for c in CHARACTERS], "CookiePrice": [c[1] for c in COOKIES],
            "CharVideoAds": [c[2] for c in CHARACTERS], "CookieVideoAds": [c[2] for c in COOKIES],
            "anim2": "#loadPanel", "LoadPanel": "#loadPanel", "lockImg": "#lockBadge",
            "handleSp": "#shield", "cookieSp": "#cookie/ChosenLook", "testMode": False}
    return obj("CharSelect", [{"class": "Canvas", "sortingOrder": 40, "enabled": False}, shop, tiles],
               header + [preview, celebration(), short_notice(), select, buy, video] + tabs
               + [chars, cookies, load_panel], id="charSelect")


def short_notice():
    """Said for a moment over the preview when the balance cannot pay for the viewed item."""
    pop = {"class": "Animator", "states": [{"name": "pop", "clip": {"duration": 0.3, "tracks": {
        "scale": [[0, [0.7, 0.7, 1]], [0.18, [1.06, 1.06, 1], "easeOut"], [0.3, [1, 1, 1], "easeInOut"]]}}}]}
    return obj("ShortNotice", [rect((0.5, 0), (0, 820), (640, 96)), image("ui/menu-pill", ACCENT), pop],
               [label("Text", "Need 0 more gems", (0.5, 0.5), (0, -5), (600, 90), 46, INK)],
               id="shortNotice", active=False)


def celebration():
    """An unlocked item bursts onto a card of its own over the preview, with rays behind it; at the end
    the card fades and the preview shows through again."""
    burst = {"class": "Animator", "states": [{"name": "burst", "clip": {"duration": 1.8, "tracks": {
        "Card:alpha": [[0, 1], [1.4, 1], [1.8, 0]],
        "Item:alpha": [[0, 1], [1.4, 1], [1.8, 0]],
        "Rays:rotation": [[0, 0], [1.8, 120]],
        "Rays:scale": [[0, [0.2, 0.2, 1]], [0.4, [1, 1, 1], "easeOut"]],
        "Rays:alpha": [[0, 0], [0.2, 0.85], [1.3, 0.85], [1.8, 0]],
        "Item:scale": [[0, [0.4, 0.4, 1]], [0.35, [1.2, 1.2, 1], "easeOut"], [0.6, [1, 1, 1], "easeInOut"]],
        "Text:scale": [[0, [0, 0, 1]], [0.25, [0, 0, 1]], [0.5, [1.2, 1.2, 1], "easeOut"],
                       [0.7, [1, 1, 1], "easeInOut"]],
        "Text:alpha": [[0, 1], [1.4, 1], [1.8, 0]]}}}]}
    return obj("Celebration", [rect((0.5, 0), (0, 570), (900, 640)), burst],
               [obj("Card", [rect(stretch=True), image("ui/menu-card", CARD)]),
                obj("Rays", [rect((0.5, 0.5), (0, 0), (620, 620)), image("ui/burst-rays", GOLD)]),
                obj("Item", [rect((0.5, 0.5), (0, -20), (440, 440)), image(CHARACTERS[0][0])]),
                label("Text", "Unlocked!", (0.5, 1), (0, -70), (800, 110), 80, GOLD)],
               id="celebration", active=False)


# ---- fitting them into scene 0 ----

def find(objects, ident):
    for o in objects:
        if o.get("id") == ident:
            return o
        hit = find(o.get("children", []), ident)
        if hit:
            return hit
    return None


def component(o, cls):
    return next(c for c in o["components"] if c["class"] == cls)


def apply(scene):
    objects = scene["objects"]
    hub = find(objects, "hub")
    menu = component(hub, "MenuManager")
    menu.update({"quitpanel": "#quitPanel", "home": "#startScreen", "charSelect": "#charSelect",
                 "ratepanel": "#ratePanel", "anim": "#quitPanel", "anim2": "#ratePanel", "ContImg": "#howTo"})

    start = next(o for o in objects if o["name"] == "StartScreen")
    start["id"] = "startScreen"
    kids = start["children"]
    for i, k in enumerate(kids):
        if k.get("id") == "contest":
            kids[i] = contest_panel()
    kids.extend(start_controls())
    collection_button = find(objects, "collectionButton")
    component(collection_button, "Button")["onClick"] = [call("#hub", "showCart")]

    # The start screen shows the chosen look on a sprite of its own; the run shows its cookie object.
    cookie = find(objects, "cookie")
    for k in cookie["children"]:
        if k["name"].startswith("Look"):
            k["active"] = False
    looks = [k for k in cookie["children"] if k["name"].startswith("Look")]
    chosen = dict(looks[0], name="ChosenLook")
    chosen.pop("active", None)
    cookie["children"].insert(len(looks), chosen)

    levels = component(hub, "LevelsManager")
    levels["starting"] = levels["starting"] + ["#cookie/ChosenLook"] + [f"#{c['id']}" for c in start_controls()]

    shield = find(objects, "shield")
    look = component(shield, "SpriteRenderer")
    look.update({"sprite": SHIELD_SPRITE, "color": "#ffffff", "size": SHIELD_SPRITE_SIZE})

    for i, o in enumerate(objects):
        if o.get("id") == "charSelect":
            objects[i] = collection_screen()
            break
    else:
        objects.append(collection_screen())
    objects.append(dialogs_canvas())
    return scene


# ---- scene 1: the scores screen ----

# Goals of the scores screen: (text, record, target); each ticks once the stored records reach it.
GOALS = [
    ("Climb to 100 in a run", "BestScore", 100),
    ("Climb to 300 in a run", "BestScore", 300),
    ("Save up 200 gems", "balance", 200),
    ("Own three shields", "shields", 3),
]


def records_card():
    """The player's own records, as the game keeps them."""
    def column(name, caption_text, x, ident, colour=INK, icon=None):
        kids = [label("Caption", caption_text, (0.5, 0), (0, 0), (260, 60), 38, SOFT)]
        if icon:  # the icon, then the number reading on from it
            kids += [obj("Icon", [rect((0.5, 0), (-70, 70), (50, 50)), image(icon)]),
                     label("Value", "0", (0.5, 0), (65, 70), (200, 90), 64, colour, "left", id=ident)]
        else:
            kids.append(label("Value", "0", (0.5, 0), (0, 70), (260, 90), 68, colour, id=ident))
        return obj(name, [rect((0.5, 0), (x, 320), (280, 170), (0.5, 0))], kids)

    return obj("Records", [rect((0.5, 0), (0, 300), (900, 470), (0.5, 0)), image("ui/menu-card", CARD),
                           {"class": "ScoresBoard", "bestScore": "#bestScore", "lastScore": "#lastScore",
                            "lastLevel": "#lastLevel", "gemBalance": "#gemBalance"}], [
        obj("Trophy", [rect((0.5, 0), (-250, 120), (120, 120)), image("ui/menu-round", GOLD)],
            [obj("Icon", [rect((0.5, 0.5), (0, -4), (74, 74)), image("ui/icon-trophy")])]),
        label("BestCaption", "BEST SCORE", (0.5, 0), (60, 50), (500, 60), 42, SOFT),
        label("Best", "0", (0.5, 0), (60, 140), (500, 150), 130, GOLD, id="bestScore"),
        obj("Divider", [rect((0.5, 0), (0, 262), (780, 4)), image(None, "#ffffff1a")]),
        column("LastScore", "LAST RUN", -290, "lastScore"),
        column("LastLevel", "LEVEL", 0, "lastLevel"),
        column("Gems", "GEMS", 275, "gemBalance", GEM, "gem"),
    ])


def goal_row(i, goal):
    text_s, record, target = goal
    return obj(f"Goal{i + 1}", [rect((0.5, 0), (0, 165 + i * 110), (820, 100)), image("ui/menu-pill", CARD_DEEP),
                                {"class": "ScoreGoal", "record": record, "target": target,
                                 "tick": f"#goal{i + 1}/Box/Tick", "progress": f"#goal{i + 1}/Progress"}],
               [obj("Box", [rect((0, 0.5), (60, -4), (72, 72)), image("ui/menu-round", TILE)],
                    [obj("Tick", [rect((0.5, 0.5), (0, 0), (64, 64)), image("ui/menu-round", GREEN)],
                         [obj("Icon", [rect((0.5, 0.5), (0, -2), (40, 40)), image("ui/icon-check")])],
                         active=False)]),
                label("Text", text_s, (0, 0.5), (355, -6), (470, 90), 42, INK, "left"),
                label("Progress", "0 / 0", (1, 0.5), (-115, -6), (190, 90), 34, GOLD, "right")],
               id=f"goal{i + 1}")


def goals_card():
    rows = [goal_row(i, g) for i, g in enumerate(GOALS)]
    return obj("Goals", [rect((0.5, 0), (0, 800), (900, 590), (0.5, 0)), image("ui/menu-card", CARD)],
               [label("Caption", "Goals to climb for", (0.5, 0), (0, 60), (760, 80), 50, SOFT)] + rows)


def scores_scene():
    back = button("Back", [call("#scoresMenu", "showHome")], (0.5, 1), (0, -200), (680, 140), ACCENT,
                  children=[obj("Icon", [rect((0.5, 0.5), (-260, -6), (64, 64)), image("ui/icon-back")]),
                            caption("Back to the game", 500, 54, 30)], id="backButton")
    board = button("Board", [call("#scoresMenu", "OpenurlLink", LEADERBOARD_URL)], (0.5, 1), (0, -370), (680, 120),
                   VIOLET, children=[caption("Open the leaderboard", 640, 44)], id="boardButton")
    ui = obj("Scores", [{"class": "Canvas"}], [
        obj("Backdrop", [rect(stretch=True), image(None, SKY)]),
        label("Title", "Scores", (0.5, 0), (0, 170), (900, 170), 120),
        records_card(), goals_card(), board, back])
    menu = obj("Menus", [{"class": "MenuManager"}], id="scoresMenu")
    camera = obj("Main Camera", [{"class": "Camera", "orthographicSize": 6, "background": SKY}])
    return {"objects": [camera, menu, ui, sounds()]}


def write_scores():
    out = ROOT / "content" / "scenes" / "scores.json"
    out.write_text(json.dumps(scores_scene(), indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    write_scores()
