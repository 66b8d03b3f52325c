/*
 * Shows a promotion in the menu to returning players and the logo to others. start loads the saved
 * counter, puts the logo up as the baseline, and only then may swap to the promotion and launch
 * the download. A failed download goes back to the logo through hide.
 */
#include "game/services/images_url.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/ui/image.hpp"
#include "game/state/links.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<images_url> registration("images_url");

void images_url::describe(engine::TypeBuilder<images_url>& type) {
    type.field("img", &images_url::img)
        .field("ads", &images_url::ads)
        .field("bearlogo", &images_url::bearlogo)
        .op("web_klik", &images_url::web_klik)
        .op("check_pref", &images_url::check_pref)
        .op("hide", &images_url::hide);
}

void images_url::awake() {
    // Set first because the picture's address is built from it; web_klik opens the same site.
    web_link = Links::web_site_of(engine());
    TextureURL = web_link + "/images/ads_internal.jpg";
}

void images_url::start() {
    // Must come before the count_exit test: with the key absent the count keeps its initial 0, and
    // 0 and 1 both stop there.
    check_pref();
    hide();
    // Only a player who has come back for the rewards sees the promotion.
    if (count_exit <= 1) return;
    engine().log().message("COUNTER: " + std::to_string(count_exit));
    set_shown(*this, ads, true);
    set_shown(*this, bearlogo, false);
    start_routine(m_download());
}

void images_url::check_pref() {
    auto& store = engine().store();
    check_saving = exists(store, keys::exit);
    if (check_saving) count_exit = read(store, keys::exit);
}

void images_url::hide() {
    set_shown(*this, ads, false);
    set_shown(*this, bearlogo, true);
}

void images_url::web_klik() { engine().open_url(web_link); }

engine::Routine images_url::m_download() {
    const auto request = engine().services().http().get_picture(TextureURL);
    co_await request->finished();
    if (!request->succeeded()) {
        hide();
        co_return;
    }
    if (!has_ref(*this, img)) co_return;
    const auto& picture = request->outcome().picture;
    // The last pair is halved as whole numbers before the cast, so a picture 301 wide gives 150,
    // not 150.5.
    img->set_override({picture,
                       {0, 0, picture->width, picture->height},
                       {static_cast<float>(picture->width / 2), static_cast<float>(picture->height / 2)}});
}

} // namespace game
