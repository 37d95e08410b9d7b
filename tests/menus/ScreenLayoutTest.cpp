// The screens laid out on phones from 9:16 to 9:21: nothing the player taps or reads hides another,
// the guide card leaves the cookie and the shield in sight, and its lines fit on one line each.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "services/TimeManager.h"
#include "support/Launch.h"

using testing_support::Launch;
using testing_support::LaunchOptions;

namespace {

struct Shape {
  const char* name;
  int width, height;
};
// 9:16, 9:19.5 and 9:21 phones, the narrowest and the tallest the game is laid out for.
const Shape kShapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};

LaunchOptions onScreen(const Shape& s) {
  return {.firstSystems = [s](eng::Engine& engine) { engine.screen() = {s.width, s.height}; }};
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::string describe(const eng::Rect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") + (" + std::to_string(r.size.x) + " x " +
         std::to_string(r.size.y) + ")";
}

struct Placed {
  std::string name;
  eng::Rect rect;
};

// Every shown control (a clickable button) on the shown canvases, with where it is on screen.
std::vector<Placed> shownControls(eng::Scene& scene) {
  std::vector<Placed> out;
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* b = o.getComponent<eng::Button>(); b && b->clickable()) out.push_back({o.name(), eng::ui::screenRect(o)});
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  for (eng::Canvas* c : eng::ui::canvasesInDrawOrder(scene)) walk(c->gameObject());
  return out;
}

void expectDisjoint(const std::vector<Placed>& things) {
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t j = i + 1; j < things.size(); ++j)
      EXPECT_FALSE(overlap(things[i].rect, things[j].rect))
          << things[i].name << " " << describe(things[i].rect) << " overlaps " << things[j].name << " "
          << describe(things[j].rect);
}

// The contest window open, as the date service would report it.
void openContest(eng::Scene& scene) {
  auto* dates = scene.findObjectOfType<game::TimeManager>();
  ASSERT_NE(dates, nullptr);
  dates->eventStartTime = *game::parseIsoDateTime("2026-01-01T00:00:00Z");
  dates->eventEndTime = *game::parseIsoDateTime("2026-12-31T00:00:00Z");
  dates->_currentDate = *game::parseIsoDateTime("2026-06-01T00:00:00Z");
  dates->checkDate();
  ASSERT_TRUE(dates->contestPanel && dates->contestPanel->activeInHierarchy());
}

TEST(ScreenLayout, TheContestBannerAndTheStartScreensControlsNeverOverlapFrom9x16To9x21) {
  // The start screen with its title, and with the last run's summary (its gem counter shares the top row).
  const std::map<std::string, int> title{}, summary{{"isScore", 2}, {"score", 120}, {"BestScore", 340}, {"gem", 9}};
  for (const Shape& shape : kShapes)
    for (const auto* stored : {&title, &summary}) {
      SCOPED_TRACE(std::string(shape.name) + (stored == &summary ? ", summary" : ", title"));
      Launch game({.ints = {stored->begin(), stored->end()}}, onScreen(shape));
      openContest(game.engine().scene());
      game.frames(1);
      eng::ui::layout(game.engine().scene(), game.engine().screen());

      std::vector<Placed> things = shownControls(game.engine().scene());
      ASSERT_GE(things.size(), 7u) << "play, sound, collection, quit, info, scores, link";
      things.push_back({"ContestBanner", eng::ui::screenRect(game.find("ContestBanner"))});
      if (stored == &summary) things.push_back({"GemCounter", eng::ui::screenRect(game.find("GemCounter"))});
      expectDisjoint(things);
      // Inside the screen, too.
      const eng::Rect screen{{0, 0}, {float(shape.width), float(shape.height)}};
      for (const Placed& p : things) {
        EXPECT_GE(p.rect.min.x, screen.min.x) << p.name;
        EXPECT_LE(p.rect.max().x, screen.max().x) << p.name;
        EXPECT_GE(p.rect.min.y, screen.min.y) << p.name;
        EXPECT_LE(p.rect.max().y, screen.max().y) << p.name;
      }
    }
}

// The width a label's text takes on one line at its drawn size, with the game's interface font.
class Font {
 public:
  Font() {
    if (!TTF_WasInit()) TTF_Init();
    font_ = TTF_OpenFont((std::filesystem::path(BRIVOLT_CONTENT_DIR) / "fonts/Comfortaa-Bold.ttf").c_str(), 32);
  }
  ~Font() {
    if (font_) TTF_CloseFont(font_);
  }
  bool ok() const { return font_ != nullptr; }
  int width(const std::string& text, int px) {
    TTF_SetFontSize(font_, px);
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    return w;
  }

 private:
  TTF_Font* font_ = nullptr;
};

// Every label below `root` that shows a text fits it on one line at its drawn size.
// With `hidden`, labels of hidden objects too, as the content has them.
void expectEachLabelOnOneLine(Font& font, eng::GameObject& root, bool hidden = false) {
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf() && !hidden) return;
    if (auto* t = o.getComponent<eng::Text>(); t && (hidden ? t->enabled() : t->visible()) && !t->text.empty()) {
      // Drawn as the interface draws it: the font and its box both scaled by the object's own scale.
      const int px = static_cast<int>(t->fontSize * std::fabs(o.transform().lossyScale().y) + 0.5f);
      EXPECT_LE(font.width(t->text, px), eng::ui::screenRect(o).size.x) << '"' << t->text << "\" wraps";
    }
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(root);
}

// The screen rect of a world object's box of `size` units around its centre.
eng::Rect onScreenRect(const eng::GameObject& o, eng::Vec2 size) {
  eng::Camera* cam = eng::Camera::main();
  eng::Vec3 c = o.transform().position();
  eng::Vec3 a = cam->worldToScreenPoint({c.x - size.x / 2, c.y + size.y / 2, 0});
  eng::Vec3 b = cam->worldToScreenPoint({c.x + size.x / 2, c.y - size.y / 2, 0});
  return {{a.x, a.y}, {b.x - a.x, b.y - a.y}};
}

TEST(ScreenLayout, TheGuideCardLeavesTheCookieAndTheShieldInSightAndEachOfItsLinesFitsOnOneLine) {
  Font font;
  ASSERT_TRUE(font.ok());
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Launch game({}, onScreen(shape));
    game.play();
    game.seconds(1);
    ASSERT_TRUE(game.shown(game.levels().Intro));
    eng::GameObject& card = *game.levels().Intro->findChild("Card");
    const eng::Rect cardRect = eng::ui::screenRect(card);
    const eng::Rect cookie = onScreenRect(game.find("Cookie"), {1, 1});
    const eng::Rect shield = onScreenRect(game.find("Shield"), {1.6f, 0.4f});
    EXPECT_FALSE(overlap(cardRect, cookie)) << describe(cardRect) << " over the cookie " << describe(cookie);
    EXPECT_FALSE(overlap(cardRect, shield)) << describe(cardRect) << " over the shield " << describe(shield);
    // The hand's fingertip (the top of its art) is on the shield, whatever the screen's shape.
    const eng::Rect hand = eng::ui::screenRect(*game.levels().Intro->findChild("HandTrack/Hand"));
    EXPECT_GE(hand.min.y, shield.min.y) << describe(hand) << " and the shield " << describe(shield);
    EXPECT_LE(hand.min.y, shield.max().y) << describe(hand) << " and the shield " << describe(shield);
    // The guide passes over the run: a tap on the card or the hand goes through to the world.
    EXPECT_FALSE(eng::ui::pointerOverInterface(cardRect.center()));
    EXPECT_FALSE(eng::ui::pointerOverInterface({hand.center().x, hand.min.y + 5}));

    std::vector<eng::Text*> lines;
    card.getComponentsInChildren<eng::Text>(lines);
    EXPECT_EQ(lines.size(), 2u);
    expectEachLabelOnOneLine(font, card);
  }
}

TEST(ScreenLayout, TheScoresScreensCardsAndControlsStayApartAndItsLabelsFitFrom9x16To9x21) {
  Font font;
  ASSERT_TRUE(font.ok());
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    // A player some way in: records with more digits than a first run's.
    Launch game({.ints = {{"BestScore", 1250}, {"score", 980}, {"lvl", 64}, {"gem", 31}}, .gems = 25000},
                onScreen(shape));
    ASSERT_TRUE(game.tap("showLeaderBoard"));
    game.frames(2);
    eng::GameObject* scores = game.engine().scene().find("Scores");
    ASSERT_NE(scores, nullptr);
    eng::ui::layout(game.engine().scene(), game.engine().screen());
    std::vector<Placed> parts;
    for (size_t i = 0; i < scores->childCount(); ++i)
      if (eng::GameObject* o = scores->child(i); o->name() != "Backdrop")
        parts.push_back({o->name(), eng::ui::screenRect(*o)});
    ASSERT_EQ(parts.size(), 5u) << "title, records, goals, leaderboard, back";
    expectDisjoint(parts);
    for (const Placed& p : parts) EXPECT_LE(p.rect.max().y, float(shape.height)) << p.name;
    expectEachLabelOnOneLine(font, *scores);
  }
}

TEST(ScreenLayout, EveryLabelOfTheGameSceneFitsOnOneLine) {
  Font font;
  ASSERT_TRUE(font.ok());
  Launch game;
  eng::ui::layout(game.engine().scene(), game.engine().screen());
  int canvases = 0;
  for (auto& root : game.engine().scene().roots()) {
    std::vector<eng::Canvas*> found;
    root->getComponentsInChildren<eng::Canvas>(found, true);
    for (eng::Canvas* c : found) {
      if (eng::ui::canvasOf(c->gameObject()) != c) continue;  // laid out with the canvas around it
      ++canvases;
      SCOPED_TRACE(c->gameObject().name());
      expectEachLabelOnOneLine(font, c->gameObject(), true);
    }
  }
  EXPECT_GE(canvases, 5) << "in-run labels, start screen, overlay, collection, dialogs";
}

}  // namespace
