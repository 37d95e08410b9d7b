// Field table and operations of the collection screen.
#include "collection/CollectionTiles.h"
#include "collection/inventoryManager.h"
#include "core/GameComponents.h"
#include "platform/scene/Registry.h"

namespace game {

// Ties names to the members of the two collection components, so that content can refer to them by
// string. The names are separate from the C++ identifiers: renaming a member changes only the
// pointer here, while changing a string cuts off content that uses the old one.
void registerCollectionComponents() {
  using I = inventoryManager;
  // Some fields are working state that inventoryManager::Start overwrites, so values given in
  // content for videoID, charArray, cookieArray, ind and ischar do not last. CharVideoAds and
  // CookieVideoAds differ: their content values are the defaults when nothing is stored.
  eng::Registry::instance()
      .add<I>("inventoryManager")
      .field("CharPanel", &I::CharPanel)
      .field("CookiePanel", &I::CookiePanel)
      .field("gems", &I::gems)
      .field("txt_buygem", &I::txt_buygem)
      .field("btn_select", &I::btn_select)
      .field("btn_buy", &I::btn_buy)
      .field("btn_videoAd", &I::btn_videoAd)
      .field("sel_img", &I::sel_img)
      .field("char_sprites", &I::char_sprites)
      .field("cookie_Sprites", &I::cookie_Sprites)
      .field("Charprice", &I::Charprice)
      .field("CookiePrice", &I::CookiePrice)
      .field("CharVideoAds", &I::CharVideoAds)
      .field("CookieVideoAds", &I::CookieVideoAds)
      .field("anim2", &I::anim2)
      .field("LoadPanel", &I::LoadPanel)
      .field("lockImg", &I::lockImg)
      .field("videoID", &I::videoID)
      .field("showVideo", &I::showVideo)
      .field("charArray", &I::charArray)
      .field("cookieArray", &I::cookieArray)
      .field("handleSp", &I::handleSp)
      .field("cookieSp", &I::cookieSp)
      .field("ind", &I::ind)
      .field("ischar", &I::ischar)
      .field("testMode", &I::testMode)
      .op("showChar", &I::showChar)
      .op("showCookie", &I::showCookie)
      .op("characterSelect", &I::characterSelect)
      .op("cookieSelect", &I::cookieSelect)
      .op("finalSelect", &I::finalSelect)
      .op("BuyProd", &I::BuyProd)
      .op("LoadRewardedVideo", &I::LoadRewardedVideo)
      .op("showloading", &I::showloading)
      .op("hideloading", &I::hideloading);
  using T = CollectionTiles;
  // Starts a new chain because the calls after add<T> take pointers to members of that class.
  eng::Registry::instance()
      .add<T>("CollectionTiles")
      .field("shop", &T::shop)
      .field("charTiles", &T::charTiles)
      .field("cookieTiles", &T::cookieTiles)
      .field("shortNotice", &T::shortNotice)
      .field("celebration", &T::celebration)
      .field("lockedArtAlpha", &T::lockedArtAlpha)
      .op("BuyShort", &T::BuyShort);
}

}  // namespace game
