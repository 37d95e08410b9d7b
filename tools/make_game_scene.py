#!/usr/bin/env python3
"""Writes scene 0, the game (content/scenes/game.json): the hub, the camera with the cookie, the
shield, the start section, and every screen of the run laid out at 1080x1920 reference pixels.

The level pools are folders of hand-written section files (content/templates/sections/<pool>/), named
by folder so that a new section is just a new file. Run from the repository root:
python3 tools/make_game_scene.py
"""

import json
from pathlib import Path

from scene_kit import ACCENT, DIM, GEM, GOLD, INK, PANEL, SKY, SOFT, image, label, obj, rect, text, sounds

import backdrop_looks
import menus_content

ROOT = Path(__file__).resolve().parent.parent
POOLS = ["veryEasy", "Easy", "Medium", "Hard", "complex"]

# The camera starts low enough that the first section, placed one section height up, comes in with
# the cookie as far below it as every later section finds it (sections time what they start on
# their placement).
CAMERA_Y = 6.55
COOKIE_LOCAL_Y = -3.5  # the cookie a quarter up the screen
COOKIE_Y = CAMERA_Y + COOKIE_LOCAL_Y
COOKIE_LOOKS = menus_content.COOKIE_LOOKS  # the collection screen's cookie looks, in its order


def hub(op, arg=None):
    b = {"target": "#hub", "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, ops, anchor, pos, size, sprite="ui/pill", colour=ACCENT, caption=None, icon=None, font=64,
           **extra):
    kids = []
    if icon:
        kids.append(obj("Icon", [rect((0.5, 0.5), (0, 0) if not caption else (-size[0] / 2 + 90, 0), (90, 90)),
                                 image(icon)]))
    if caption:
        kids.append(obj("Caption", [rect((0.5, 0.5), (40 if icon else 0, 0), (size[0] - 60, size[1])),
                                    text(caption, font)]))
    return obj(name, [rect(anchor, pos, size), image(sprite, colour),
                      {"class": "Button", "onClick": [hub(o) if isinstance(o, str) else o for o in ops]}],
               kids, **extra)


def level_pools():
    pools = {pool: f"@sections/{pool}/" for pool in POOLS}
    pools["BonusLevels"] = "@sections/bonus/"
    return pools


def gameplay_ui():
    # In-run labels; also the frame of the last-run summary (gem counter, level, top shade).
    score = obj("ScorePlaceholder", [rect((0.5, 0), (0, 170), (700, 200))],
                [label("Score", "0", (0.5, 0.5), (0, 0), (700, 200), 150, INK)], id="scoreBlock")
    shade = obj("TopShade", [rect((0.5, 0), (0, 180), (1080, 360)), image("backdrop/fade", "#0d0b1cc0")], id="topShade")
    # The arrival pop of the gem icon when a flying gem reaches the counter (the shield's "anim" flag).
    pop = {"class": "Animator", "flags": {"anim": False},
           "states": [{"name": "idle", "clip": {"duration": 0, "tracks": {"Icon:scale": [[0, [1, 1, 1]]]}}},
                      {"name": "pop", "clip": {"duration": 0.3, "tracks": {
                          "Icon:scale": [[0, [1, 1, 1]], [0.12, [1.35, 1.35, 1], "easeOut"],
                                         [0.3, [1, 1, 1], "easeIn"]]}}}],
           "transitions": [{"from": "idle", "to": "pop", "when": "anim", "is": True},
                           {"from": "pop", "to": "idle", "when": "anim", "is": False}]}
    gems = obj("GemCounter", [rect((1, 0), (-170, 110), (260, 110)), pop],
               [obj("Glow", [rect((0, 0.5), (60, 0), (150, 150)), image("gem", "#ffffff66")], id="gemGlow",
                    enabled_image=False),
                obj("Icon", [rect((0, 0.5), (60, 0), (90, 90)), image("gem"),
                             {"class": "CircleCollider2D", "radius": 45, "isTrigger": True}], tag="2dgem"),
                label("Count", "0", (0, 0.5), (180, 0), (160, 100), 72, INK, "left", id="gemCount")],
               id="gemBlock")
    level = obj("LevelPlaceholder", [rect((0.5, 0), (0, 300), (400, 70))],
                [label("Caption", "LEVEL", (0.5, 0.5), (-60, 0), (200, 70), 44, SOFT, "right"),
                 label("Level", "0", (0.5, 0.5), (135, 0), (150, 70), 56, GOLD, "left", id="levelCount")],
                id="levelBlock")
    frame = obj("Underline", [rect((0.5, 0), (0, 345), (240, 6)), image(None, "#ff4f8b88")], id="underline")
    hint = label("SpaceUp", "More room to move!", (0.5, 0.5), (0, 360), (900, 90), 58, GOLD, id="spaceUp",
                 active=False)
    return obj("GameplayUI", [{"class": "Canvas", "sortingOrder": 10}], [shade, score, gems, level, frame, hint],
               id="hudCanvas")


def fix_disabled(o):
    # "enabled_image": False on an object switches its Image off (the gem glow waits for a pickup).
    if o.pop("enabled_image", True) is False:
        for c in o["components"]:
            if c["class"] == "Image":
                c["enabled"] = False
    for ch in o.get("children", []):
        fix_disabled(ch)
    return o


def looping(name, seconds, tracks):
    """An animator playing one looping clip for as long as its object is shown."""
    return {"class": "Animator", "states": [{"name": name, "clip": {"duration": seconds, "loop": True,
                                                                     "tracks": tracks}}]}


def logo_bob():
    # The logo floats and sways; the title's name and tagline stay still so they read easily.
    return looping("float", 3.2, {
        "Logo:position": [[0, [0, -80]], [1.6, [0, -104], "easeInOut"], [3.2, [0, -80], "easeInOut"]],
        "Logo:rotation": [[0, -3], [1.6, 3, "easeInOut"], [3.2, -3, "easeInOut"]]})


def best_badge():
    """Over the summary card when the run's score is the best score: a ribbon that pops on, sparkles,
    and the gems the run brought home."""
    ribbon = obj("Ribbon", [rect((1, 0), (-80, 20), (280, 110)), image("ui/pill", GOLD)],
                 [label("Text", "Best!", (0.5, 0.5), (0, -6), (260, 100), 66, "#3d2600")], rotation=12)
    sparkles = [obj(f"Sparkle{i}", [rect((1, 0), (x, y), (s, s)), image("ui/icon-star", GOLD)])
                for i, (x, y, s) in enumerate([(-250, -20, 44), (40, 50, 36), (-10, 100, 28)])]
    gems = obj("Gems", [rect((0.5, 0), (0, 412), (500, 64))],
               [obj("Icon", [rect((0.5, 0.5), (-90, 0), (56, 56)), image("gem")]),
                label("Count", "+0", (0.5, 0.5), (60, -4), (240, 64), 46, GEM, "left", id="bestGems")])
    pop = {"class": "Animator", "states": [
        {"name": "pop", "clip": {"duration": 0.7, "tracks": {
            "Ribbon:scale": [[0, [0, 0, 1]], [0.35, [1.3, 1.3, 1], "easeOut"], [0.55, [1, 1, 1], "easeInOut"]],
            "Ribbon:rotation": [[0, -25], [0.45, 12, "easeOut"]],
            "Gems:alpha": [[0, 0], [0.4, 0], [0.7, 1]],
            "Gems:scale": [[0, [0.6, 0.6, 1]], [0.4, [0.6, 0.6, 1]], [0.7, [1, 1, 1], "easeOut"]]}}},
        {"name": "shine", "clip": {"duration": 1.8, "loop": True, "tracks": {
            "Ribbon:scale": [[0, [1, 1, 1]], [0.9, [1.06, 1.06, 1], "easeInOut"], [1.8, [1, 1, 1], "easeInOut"]],
            "Sparkle0:rotation": [[0, 0], [1.8, 72]],
            "Sparkle1:rotation": [[0, 0], [1.8, -72]],
            "Sparkle0:alpha": [[0, 1], [0.9, 0.3, "easeInOut"], [1.8, 1, "easeInOut"]],
            "Sparkle1:alpha": [[0, 0.3], [0.9, 1, "easeInOut"], [1.8, 0.3, "easeInOut"]],
            "Sparkle2:alpha": [[0, 0.6], [0.6, 1], [1.2, 0.2], [1.8, 0.6]]}}}],
        "transitions": [{"from": "pop", "to": "shine", "onEnd": True}]}
    return obj("BestMoment", [rect(stretch=True), pop], [ribbon] + sparkles + [gems], id="bestBadge", active=False)


def start_screen():
    title = obj("Title", [rect((0.5, 0), (0, 520), (900, 560)), logo_bob()],
                [obj("Logo", [rect((0.5, 0.5), (0, -80), (360, 360)), image("logo")]),
                 label("Name", "Brivolt", (0.5, 0.5), (0, 180), (900, 180), 150, INK),
                 label("Tagline", "keep the cookie climbing", (0.5, 0.5), (0, 300), (900, 70), 46, SOFT)],
                id="title")
    summary = obj("Summary", [rect((0.5, 0), (0, 640), (820, 460)), image("ui/card", PANEL),
                              {"class": "BestMoment", "badge": "#bestBadge", "gems": "#bestGems"}],
                  [label("Caption", "LAST RUN", (0.5, 0), (0, 70), (700, 70), 48, SOFT),
                   label("Score", "0", (0.5, 0), (0, 190), (700, 170), 150, INK, id="summaryScore"),
                   label("BestCaption", "BEST", (0.5, 0), (-100, 335), (200, 70), 48, SOFT, "right"),
                   label("Best", "0", (0.5, 0), (150, 335), (260, 80), 64, GOLD, "left", id="summaryBest"),
                   # Shares the screen (without this button on it) with an invitation to beat the score.
                   button("ShareButton", [{"target": "#sharer", "op": "shareAll"}], (0.5, 1), (0, 70), (420, 120),
                          "ui/pill", "#6c63ff", caption="Share", font=54, id="shareButton"),
                   best_badge()],
                  id="summary", active=False)
    play = button("PlayButton", ["playgame"], (0.5, 0.5), (0, 200), (300, 300), "ui/round", ACCENT,
                  icon="ui/icon-play", id="playButton")
    play["components"].append(looping("beat", 1.2, {
        "scale": [[0, [1, 1, 1]], [0.18, [1.08, 1.08, 1], "easeOut"], [0.5, [1, 1, 1], "easeInOut"]]}))
    tap = label("TapHint", "Tap to play", (0.5, 0.5), (0, 410), (700, 80), 56, SOFT, id="tapHint")
    tap["components"].append(looping("breathe", 2.4, {
        "alpha": [[0, 1], [1.2, 0.45, "easeInOut"], [2.4, 1, "easeInOut"]]}))
    sound = button("SoundButton", ["toggleMusic"], (0, 1), (150, -200), (160, 160), "ui/round", "#6c63ff",
                   icon="ui/icon-sound-on", id="soundButton")
    # Child 0 of the sound switch is its "sound off" mark.
    sound["children"].insert(0, obj("OffMark", [rect((0.5, 0.5), (0, 0), (120, 120)),
                                                image("ui/icon-sound-off", "#ffffff")], active=False))
    collection = button("CollectionButton", [], (1, 1), (-150, -200), (160, 160), "ui/round", "#6c63ff",
                        icon="ui/icon-star", id="collectionButton")
    contest = label("ContestBanner", "Contest on now!", (0.5, 0), (0, 80), (900, 90), 54, GOLD, id="contest",
                    active=False)
    loading = label("Loading", "Loading", (0.5, 1), (0, -330), (600, 70), 44, SOFT, id="loading", active=False)
    footer = label("Footer", "Drag the shield. Knock things out of the cookie's way.", (0.5, 1), (0, -70),
                   (1000, 60), 36, SOFT, id="footer")
    # Softens the world behind the start screen; hidden with the rest of it when a run starts.
    backdrop = obj("Backdrop", [rect(stretch=True), image(None, "#1f1b3a99")], id="startBackdrop")
    return obj("StartScreen", [{"class": "Canvas", "sortingOrder": 20}],
               [backdrop, title, summary, play, tap, sound, collection, contest, loading, footer])


# Where the shield sits during the intro, in reference pixels below the screen's centre: the camera
# shows 6.75 units across the 1080 reference pixels on every shape (160 a unit), its centre is the
# screen's, and the shield waits 2 units above the cookie, which rides 3.5 below the centre.
PIXELS_PER_UNIT = 1080 / 6.75
SHIELD_BELOW_CENTRE = (-COOKIE_LOCAL_Y - 2) * PIXELS_PER_UNIT
INTRO_CARD_BOTTOM = SHIELD_BELOW_CENTRE - 130  # the guide card ends above the shield and the cookie


def intro_card():
    # The guide passes over the run: taps go through it to what is below.
    return obj("Card", [rect((0.5, 0.5), (0, INTRO_CARD_BOTTOM), (900, 300), (0.5, 1)),
                        dict(image("ui/card", PANEL), takesTaps=False)],
               [label("Line1", "Drag to move the shield", (0.5, 0), (0, 100), (860, 80), 58, INK),
                label("Line2", "Keep falling things off the cookie!", (0.5, 0), (0, 195), (860, 70), 44, SOFT)])


def intro_hand():
    # The hand rides a track over the shield; its fingertip (the art's top) touches the shield.
    hand = obj("Hand", [rect((0.5, 0.5), (0, 0), (150, 150), (0.5, 0)), dict(image("hand"), takesTaps=False)])
    arrows = [obj(f"Arrow{i}", [rect((0.5, 0.5), (x, -10), (60, 60)), text(t, 64, GOLD)])
              for i, (x, t) in enumerate([(-320, "<"), (320, ">")])]
    return obj("HandTrack", [rect((0.5, 0.5), (0, SHIELD_BELOW_CENTRE), (760, 0))], arrows + [hand])


def intro_hand_animator():
    # Press, drag right, drag left, lift: the shield's drag shown by a finger. Runs while the intro shows.
    press, lift = [0.9, 0.9, 1], [1, 1, 1]
    return {"class": "Animator", "states": [{"name": "drag", "clip": {"duration": 2.4, "loop": True, "tracks": {
        "HandTrack/Hand:position": [[0, [0, 0]], [0.2, [0, 0]], [0.8, [220, 0], "easeInOut"],
                                    [1.8, [-220, 0], "easeInOut"], [2.3, [0, 0], "easeInOut"]],
        "HandTrack/Hand:scale": [[0, lift], [0.2, press, "easeOut"], [2.1, press], [2.4, lift, "easeIn"]],
        "HandTrack/Arrow0:alpha": [[0, 0.3], [1.3, 0.3], [1.6, 1], [2.0, 0.3]],
        "HandTrack/Arrow1:alpha": [[0, 0.3], [0.4, 0.3], [0.7, 1], [1.1, 0.3]]}}}]}


def overlay():
    intro = obj("Intro", [rect(stretch=True), intro_hand_animator()], [intro_card(), intro_hand()],
                id="intro", active=False)
    countdown = obj("Countdown", [rect((0.5, 0.5), (0, -200), (800, 260)), text("Go!", 200, GOLD),
                                  {"class": "Countdown", "lines": ["Go!"], "secondsPerLine": 0.9}],
                    id="countdown", active=False)
    pause = button("Pause", ["PauseGame"], (0, 0), (110, 110), (130, 130), "ui/round", "#ffffff33",
                   icon="ui/icon-pause", id="btnPause")
    paused = obj("Paused", [rect(stretch=True), image(None, DIM)],
                 [label("Caption", "Paused", (0.5, 0.5), (0, -260), (800, 160), 120, INK),
                  button("Resume", ["PlayGame"], (0.5, 0.5), (0, 0), (280, 280), "ui/round", ACCENT,
                         icon="ui/icon-play"),
                  button("Home", ["home"], (0.5, 0.5), (0, 280), (160, 160), "ui/round", "#6c63ff",
                         icon="ui/icon-home")],
                 id="btnPlay")
    pause_controls = obj("PauseControls", [rect(stretch=True)], [pause, paused], id="pauseControls", active=False)

    card = obj("Card", [rect((0.5, 0.5), (0, 0), (880, 1000)), image("ui/card", PANEL)],
               [label("Title", "Oh no!", (0.5, 0), (0, 110), (800, 140), 110, INK),
                label("Subtitle", "Keep going?", (0.5, 0), (0, 220), (800, 80), 56, SOFT),
                obj("Cookie", [rect((0.5, 0), (0, 360), (170, 170)), image("cookie")])])
    gem_revive = button("GemRevive", ["Revive"], (0.5, 0.5), (0, 90), (660, 150), "ui/pill", "#2a9d8f",
                        caption="Revive for 25", icon="gem", font=56)
    video_revive = button("VideoRevive", ["ShowVideoAd"], (0.5, 0.5), (0, 90), (660, 150), "ui/pill", "#6c63ff",
                          caption="Watch a video", icon="ui/icon-video", font=56)
    give_up = button("GiveUp", ["explodeCookie"], (0.5, 0.5), (0, 290), (420, 110), "ui/pill", "#ffffff22",
                     caption="No thanks", font=48)
    available = label("FinalGem", "Available:0", (0.5, 0.5), (0, 420), (700, 70), 46, GEM, id="finalGem")
    revive = obj("StartAgain", [rect(stretch=True), image(None, DIM),
                                {"class": "SoundOnShow", "sound": "revive", "buzz": [45]}],
                 [card, gem_revive, video_revive, give_up, available], id="startAgain", active=False)
    return obj("Overlay", [{"class": "Canvas", "sortingOrder": 30}],
               [intro, countdown, level_banner(), pause_controls, revive])


def level_banner():
    # Every tenth level gets a moment of its own across the upper part of the screen.
    # It passes over the run: taps go through it to what is below.
    ribbon = obj("Banner", [rect((0.5, 0.5), (0, 0), (860, 190)), dict(image("ui/pill", GOLD), takesTaps=False)],
                 [label("Text", "Level 10", (0.5, 0.5), (0, -4), (820, 170), 100, "#3d2600", id="levelBannerText")],
                 id="levelBanner", active=False)
    return obj("LevelBanner", [rect((0.5, 0), (0, 620), (860, 190)),
                               {"class": "LevelBanner", "banner": "#levelBanner", "label": "#levelBannerText"}],
               [ribbon])


def camera():
    looks = [obj(f"Look{i}", [{"class": "SpriteRenderer", "sprite": s, "sortingLayer": "Game", "orderInLayer": 5,
                               "size": [1, 1]}], active=(i == 0))
             for i, s in enumerate(COOKIE_LOOKS)]
    pieces = []
    for i, (x, y) in enumerate([(-0.2, 0.2), (0.2, 0.2), (-0.25, -0.15), (0.25, -0.15), (0, -0.3), (0, 0.05)]):
        pieces.append(obj(f"Piece{i + 1}", [
            {"class": "SpriteRenderer", "sprite": f"cookie-piece-{i % 3 + 1}", "sortingLayer": "Front", "size": [0.4, 0.4]},
            {"class": "CircleCollider2D", "radius": 0.15},
            {"class": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1, "mass": 0.2}],
            id=f"piece{i + 1}", position=[x, y], rotation=i * 60, active=False))
    cookie = obj("Cookie", [
        {"class": "Cookie", "upperbox": "#upperbox"},
        {"class": "CircleCollider2D", "radius": 0.45, "isTrigger": True},
        {"class": "Rigidbody2D", "bodyType": "kinematic"},
        {"class": "AudioSource", "clip": "burst"},
        {"class": "Fragmenter", "fragments": [f"#piece{i + 1}" for i in range(len(pieces))]}],
        looks + pieces, id="cookie", tag="Cookie", position=[0, COOKIE_LOCAL_Y])
    upperbox = obj("Upperbox", [{"class": "SpriteRenderer", "sprite": "burst-ring", "sortingLayer": "Front",
                                 "size": [2.6, 2.6], "color": "#ffc857cc"}],
                   id="upperbox", position=[0, COOKIE_LOCAL_Y], active=False)
    return obj("Main Camera", [{"class": "Camera", "orthographicSize": 6, "background": SKY},
                               {"class": "CameraMovement", "cameraSpeed": 0.04},
                               {"class": "BurstShake"}],
               [cookie, upperbox], position=[0, CAMERA_Y])


def shield():
    return obj("Shield", [
        {"class": "SpriteRenderer", "sprite": "paddle", "color": ACCENT, "sortingLayer": "Game", "orderInLayer": 10, "size": [1.6, 0.4]},
        {"class": "BoxCollider2D", "size": [1.6, 0.34], "friction": 0.6},
        {"class": "Rigidbody2D", "bodyType": "kinematic"},
        {"class": "AudioSource", "clip": "music", "loop": True, "volume": 0.6},
        # A chime and a "+1" for each gem; a squash of the sprite, a knock and a buzz when hit. Ahead of
        # HandleMovement, which takes the gem away.
        {"class": "ShieldFeel", "plusOne": "@ui/plus-one", "canvas": "#hudCanvas"},
        {"class": "HandleMovement", "baloon": "#cookie", "targem2": "@ui/gem-icon", "canv": "#hudCanvas",
         "tarGem": "#gemGlow", "spaceUp": "#spaceUp", "destAnim": "#gemBlock"}],
        id="shield", tag="handle", position=[0, COOKIE_Y + 2])


def level_start():
    # The section the cookie starts in; its end marker sits just above the cookie, so the first
    # section is placed as soon as the climb begins, 12.6 above the cookie like every later one.
    gems = [obj(f"Gem{i + 1}", template="course/gem", position=[x, y])
            for i, (x, y) in enumerate([(-2.7, 12.5), (2.7, 13.5), (-2.7, 15)])]
    return obj("Level_Start", [], [
        obj("Decoration", [{"class": "SpriteRenderer", "sprite": "deco-swirl", "sortingLayer": "NewLevel",
                            "orderInLayer": -10, "size": [6, 6], "color": "#ffffff80"}], position=[0, 12]),
        obj("End", [{"class": "BoxCollider2D", "isTrigger": True, "size": [6.75, 0.2]}], tag="LevelEnd",
            position=[0, round(COOKIE_Y + 0.9, 3)]),
        obj("Plate", [{"class": "SpriteRenderer", "sprite": "obstacle-wall", "sortingLayer": "NewLevel", "size": [2.2, 0.3],
                       "color": "#6c63ff"}], position=[0, COOKIE_Y - 0.75]),
    ] + gems)


def collection_placeholder():
    return obj("CharSelect", [{"class": "Canvas", "sortingOrder": 40, "enabled": False}],
               [obj("Backdrop", [rect(stretch=True), image(None, SKY)]),
                label("Title", "Collection", (0.5, 0), (0, 200), (900, 140), 110, INK)], id="charSelect")


def hub_object(pools):
    levels = {"class": "LevelsManager", "currentLevel": 0, "levelSizeY": 16, "chances": 1,
              "IcreamImg": ["deco-sprinkles", "deco-swirl", "deco-candy", "deco-stars"],
              "gameobjs": ["#scoreBlock", "#topShade", "#gemBlock", "#levelBlock", "#underline"],
              "starting": ["#playButton", "#tapHint", "#soundButton", "#collectionButton", "#contest", "#loading",
                           "#footer", "#startBackdrop"],
              "but_mus": "#soundButton", "title": "#title", "txt_score": "#summary", "pauseButton": "#pauseControls",
              "GemTxt": "#gemCount", "lvlTxt": "#levelCount", "txt_sc": "#summaryScore", "txt_bestSc": "#summaryBest",
              "score": "#scoreBlock/Score", "CookiObjs": [f"#cookie/Look{i}" for i in range(len(COOKIE_LOOKS))],
              "Intro": "#intro", "countdown": "#countdown", "StartAgain": "#startAgain", "FinalGem": "#finalGem"}
    levels.update(pools)
    return obj("GameHub", [{"class": "GameManager"}, levels,
                           {"class": "MenuManager", "btn_pause": "#btnPause", "btn_play": "#btnPlay"}],
               [gameplay_ui()], id="hub")


def services():
    # The contest banner follows the date service; the share button hands a capture to other apps; taps
    # on burst boxes push from the explosion push.
    return obj("Services", [], [obj("ContestCheck", [{"class": "TimeManager", "contestPanel": "#contest"}]),
                                obj("Sharer", [{"class": "Screenshot", "gameObjects": ["#shareButton"]}],
                                    id="sharer"),
                                explosion_push()])


def explosion_push():
    # A tapped burst box is thrown up and out of the lane (mostly upwards, so a box that was
    # moving toward the cookie does not keep going); loose bodies next to it are thrown clear.
    return obj("ExplosionPush", [{"class": "ExplosionPush", "force": 4, "radius": 1.6, "upliftModifier": 2.5}])


def sound_cues(scene):
    # The moments other screens show get their sounds: the best score's badge, an unlock's celebration.
    for ident, sound in [("bestBadge", "best"), ("celebration", "unlock")]:
        menus_content.find(scene["objects"], ident)["components"].append({"class": "SoundOnShow", "sound": sound})


def main():
    scene = {"objects": [hub_object(level_pools()), camera(), shield(), level_start(), start_screen(), overlay(),
                         collection_placeholder(), services(), sounds(), backdrop_looks.scene_object()]}
    menus_content.apply(scene)
    sound_cues(scene)
    for o in scene["objects"]:
        fix_disabled(o)
    out = ROOT / "content" / "scenes" / "game.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(scene, indent=1) + "\n")
    print(f"wrote {out}")
    menus_content.write_scores()
    backdrop_looks.write()


if __name__ == "__main__":
    main()
