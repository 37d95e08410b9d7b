"""Building blocks for the scene generators: objects, interface rects, labels and images as the
engine's content JSON expects them (1080x1920 reference pixels, y down)."""

# The palette of every generated screen: a night sky with candy-bright things in it. GEM is the
# gem art's own colour.
SKY = "#1f1b3a"
INK = "#ffffff"
SOFT = "#c9c3f0"
ACCENT = "#ff4f8b"
GEM = "#8ff0d6"
GOLD = "#ffc857"
PANEL = "#2e2857f0"
CARD = "#2e2857"
CARD_DEEP = "#262048"
TILE = "#3a3370"
GREEN = "#2fbf7f"
VIOLET = "#6c63ff"
DIM = "#0d0b1ccc"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"class": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(s, size=60, colour=INK, align="center"):
    return {"class": "Text", "text": s, "fontSize": size, "color": colour, "alignment": align}


def image(sprite=None, colour="#ffffff"):
    c = {"class": "Image", "color": colour}
    if sprite:
        c["sprite"] = sprite
    return c


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(name, s, anchor, pos, size, font=60, colour=INK, align="center", **extra):
    return obj(name, [rect(anchor, pos, size), text(s, font, colour, align)], **extra)


def sounds():
    # The short sounds of the game, one source each, in every scene with controls: GameSounds plays
    # them (the tap of every control among them) while the sound is on.
    names = [("Tap", "tap", 0.7), ("Gem", "gem", 0.8), ("Hit", "hit", 0.8), ("Revive", "revive", 0.9),
             ("Unlock", "unlock", 0.9), ("Best", "best", 0.9)]
    fields = {clip: f"#sound-{clip}" for _, clip, _ in names}
    return obj("Sounds", [dict({"class": "GameSounds"}, **fields)],
               [obj(name, [{"class": "AudioSource", "clip": clip, "volume": volume}], id=f"sound-{clip}")
                for name, clip, volume in names])
