// Languages for the toolkit's localization in a test: text assets (a class every game test registers) made
// from key-value texts (owned by the test and deleted after it) and a localization object over them,
// dropped again with its instance.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Mono/Bridge/TextAsset.h"
#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/LiveObjects.h"

namespace ui_test
{
template <class Base>
class WithLanguages : public Base
{
protected:
    void TearDown() override
    {
        game_test::DestroyNamedObject("Localization");
        Statics_Game_Localization()->current = nullptr;
        Base::TearDown();
        for (TextAsset* asset : m_Assets)
            if (IsLiveObject(asset))
                DeleteObject(asset);
        m_Assets.clear();
    }
    // A text asset of that name holding the text.
    VornaEngine_TextAsset_t* Language(const std::string& name, const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(TextAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        asset->Reset();
        asset->SetName(name.c_str());
        asset->SetScriptTextDefault(text);
        asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Assets.push_back(asset);
        return this->template Wrap<VornaEngine_TextAsset_t>(asset);
    }
    // A localization on a new object with the assets; its wake runs as it is added.
    Game_Localization_t* NewLocalization(std::initializer_list<VornaEngine_TextAsset_t*> assets)
    {
        GameObject& object = this->NewGameObject(false);
        auto* loc = this->template Add<Game_Localization_t>(object, "Localization");
        auto* array = tween::NewArray(zentu::gen::kType_VornaEngine_TextAsset, int32_t(assets.size()));
        for (size_t i = 0; i < assets.size(); ++i)
            tween::At<VornaEngine_TextAsset_t*>(array, int32_t(i)) = assets.begin()[i];
        loc->languageAssets = array;
        object.Activate();
        return loc;
    }

    std::vector<TextAsset*> m_Assets;
};
} // namespace ui_test
