// The fixture of the menu popup controller's and the title screen's tests: the scene flow's started game
// and scenes, the menu UI root with the shop's hierarchy as the popup controller finds it, and the title
// scene's UI root; every text a UI toolkit label, every icon an atlas sprite, the draw slot a message
// button with a box collider.
#pragma once

#include <string>
#include <vector>

#include "SceneFlowFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "tests/support/TestFolders.h"

// The menu UI root "PopupRoot" with the shop's hierarchy as the popup controller finds it, for the
// fixtures of the popup's and of the hub's tests.
template <class Base>
class ShopPopupFixture : public Base
{
protected:
    GameObject& ShopSprite(GameObject& parent, const char* name, bool active = true)
    {
        GameObject& child = this->Child(parent, name, active);
        this->AddScript(child, "AtlasSprite");
        return child;
    }

    // The menu UI root "PopupRoot" and its shop hierarchy with every label the popup's static text fill
    // writes; `leaveOut` names one child path left out.
    GameObject& MakePopupRoot(const std::string& leaveOut = "")
    {
        GameObject& root = this->NewGameObject();
        root.SetName("PopupRoot");
        this->AddScript(root, "Panel");
        m_PopupRoot = &root;
        m_LeaveOut = leaveOut;
        auto child = [&](GameObject& parent, const char* name, bool text = false) -> GameObject& {
            const std::string path = PathOf(parent) + name;
            if (path == leaveOut)
                return *m_Discard;
            return this->Child(parent, name, true, text);
        };
        m_Discard = &this->NewGameObject(false);
        GameObject& shop = child(root, "ShopWindow");
        child(child(shop, "Tab0"), "FreeGold", true);
        child(shop, "Tab1");
        child(child(shop, "Tab2"), "Countdown", true);
        GameObject& tab3 = child(shop, "Tab3");
        child(tab3, "LevelLabelA", true);
        child(tab3, "LevelLabelB", true);
        child(tab3, "Buttons");
        GameObject& tab4 = child(shop, "Tab4");
        for (const char* name : {"CountdownA", "Countdown", "RewardCount", "Row1Quantity", "Row2Quantity", "Row3Quantity",
                                 "Row1Price", "Row2Price", "Row3Price"})
            child(tab4, name, true);
        child(child(shop, "ConfirmPanel"), "Message", true);
        child(shop, "MultiDrawPanel");
        GameObject& single = child(shop, "SingleDrawPanel");
        GameObject& slot = child(single, "Slot");
        this->AddScript(slot, "ButtonMessage");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(slot, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        child(slot, "Title", true);
        ShopSprite(slot, "Icon");
        child(slot, "Subtitle", true);
        ShopSprite(slot, "Marker");
        child(single, "Result").SetActive(false);
        for (const char* name : {"CloseButton", "AgainButton"})
            child(single, name);
        child(child(shop, "ItemDetailPanel"), "Hint");
        for (int i = 1; i <= 5; ++i)
            if (leaveOut != "ShopWindow/TabButton" + std::to_string(i))
                ShopSprite(shop, ("TabButton" + std::to_string(i)).c_str());
        child(child(root, "NoticePanel"), "Message", true);
        child(root, "ItemActionPanel");
        child(root, "LoadingIndicator", true).SetActive(false);
        // The sell question starts hidden, as the scene has it.
        if (leaveOut != "ShopWindow/SellQuestion")
            this->Child(shop, "SellQuestion", false);
        for (const std::string& path : StaticTextLabels())
            Made(root, path, true);
        return root;
    }
    // The labels under the menu UI root that the static text fill writes beside those above.
    static std::vector<std::string> StaticTextLabels()
    {
        std::vector<std::string> paths = {"ShopWindow/Tab1/ScrollView/Caption", "ShopWindow/ConfirmPanel/No/Label",
                                          "ShopWindow/ConfirmPanel/Yes/Label"};
        for (int i = 1; i <= 5; ++i)
            paths.push_back("ShopWindow/TabButton" + std::to_string(i) + "/Label");
        for (const char* tab : {"Tab0", "Tab2"})
        {
            for (int n = 1; n <= 3; ++n)
                for (const char* part : {"Title", "Label"})
                    paths.push_back(std::string("ShopWindow/") + tab + "/Buttons/Buy" + std::to_string(n) + "/" + part);
            paths.push_back(std::string("ShopWindow/") + tab + "/Buttons/Buy3/Note");
        }
        paths.push_back("ShopWindow/Tab2/CountdownCaption");
        for (const char* name : {"SingleTitle", "MultiTitle", "SingleGrades", "MultiGrades", "Buttons/Buy1/Label",
                                 "Buttons/Buy2/Label", "Note"})
            paths.push_back(std::string("ShopWindow/Tab3/") + name);
        for (const char* name : {"Buttons/Buy1/Label", "Buttons/Buy2/Label", "Buttons/Buy3/Label", "Title", "Row1Name",
                                 "Row2Name", "Row3Name", "QuantityCaption", "PriceCaption", "Note", "CountdownTitle",
                                 "CountdownACaption", "CountdownCaption"})
            paths.push_back(std::string("ShopWindow/Tab4/") + name);
        for (const char* name :
             {"NoticePanel/ShopButton/Label", "NoticePanel/CloseButton/Label", "NoticePanel/Title",
              "ItemActionPanel/CloseButton/Label", "ItemActionPanel/Confirm/Label", "ShopWindow/SellQuestion/Message",
              "ShopWindow/SellQuestion/No/Label", "ShopWindow/SellQuestion/Yes/Label"})
            paths.push_back(name);
        for (int n = 1; n <= 12; ++n)
            paths.push_back("ShopWindow/MultiDrawPanel/Slot" + std::to_string(n) + "/Name");
        for (const char* name :
             {"ShopWindow/MultiDrawPanel/CloseButton/Label", "ShopWindow/SingleDrawPanel/CloseButton/Label",
              "ShopWindow/MultiDrawPanel/AgainButton/Label", "ShopWindow/SingleDrawPanel/AgainButton/Button/Label",
              "ShopWindow/ItemDetailPanel/Equip/Label", "ShopWindow/ItemDetailPanel/Sell/Label",
              "ShopWindow/ItemDetailPanel/Previous/Label", "ShopWindow/ItemDetailPanel/Next/Label",
              "ShopWindow/ItemDetailPanel/BrowseCaption", "ShopWindow/MultiDrawPanel/MarkButton/Message",
              "VideoAdOverlay/Caption"})
            paths.push_back(name);
        return paths;
    }
    // The object at the path under the parent, made (with the missing parents) unless it is there: the
    // last part with a label when `text` is set. A path at or under the popup root's left-out path is not
    // made (the discarded object stands in).
    GameObject& Made(GameObject& parent, const std::string& path, bool text = false)
    {
        GameObject* at = &parent;
        size_t start = 0;
        while (true)
        {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const bool last = slash == std::string::npos;
            GameObject* found = nullptr;
            Transform* transform = at->GetTransformPtr();
            for (int i = 0; i < transform->GetChildrenCount() && found == nullptr; ++i)
                if (transform->GetChild(i)->GetGameObjectPtr()->GetName() == name)
                    found = transform->GetChild(i)->GetGameObjectPtr();
            if (found == nullptr)
            {
                if (!m_LeaveOut.empty() && PathOf(*at) + name == m_LeaveOut)
                    return *m_Discard;
                found = &this->Child(*at, name.c_str(), true, last && text);
            }
            if (last)
                return *found;
            at = found;
            start = slash + 1;
        }
    }
    static std::string PathOf(GameObject& object)
    {
        std::string path;
        for (Transform* at = object.GetTransformPtr(); at != nullptr && at->GetParent() != nullptr; at = at->GetParent())
            path = at->GetGameObjectPtr()->GetName() + std::string("/") + path;
        return path;
    }

    GameObject* m_PopupRoot = nullptr;
    GameObject* m_Discard = nullptr;
    std::string m_LeaveOut;
};

class MenuScreensTest : public ShopPopupFixture<SceneFlowTest>
{
protected:
    void RegisterExtraClasses() override
    {
        SceneFlowTest::RegisterExtraClasses();
    }
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        // The single draw rolls its item from the reward table: here one row for every grade, kind and star
        // count the roller can ask for, each an item of the item table (grade 3: 201, 4: 301, 5: 302; the
        // grade-6 rolls give 105, whose grade 7 is shown as no grade of the reveal's).
        std::string rewards = "id,item,group,grade,kind,stars\n";
        int row = 1;
        for (int grade = 3; grade <= 6; ++grade)
            for (int kind = 1; kind <= 3; ++kind)
                for (int stars = 1; stars <= 5; ++stars)
                    rewards += std::to_string(row++) + "," +
                               (grade == 3   ? "201"
                                : grade == 4 ? "301"
                                : grade == 5 ? "302"
                                             : "105") +
                               ",0," + std::to_string(grade) + "," + std::to_string(kind) + "," +
                               std::to_string(stars) + "\n";
        PutText("tables/rewards", rewards);
        Statics_Game_RewardTable()->s_Records = nullptr;
        Statics_Game_RewardTable()->s_Instance = nullptr;
        Call_Game_RandomDropRoller_Reseed_Int32(77);
        // The game state's notice object, which a new owned item is announced to.
        GameObject& notices = NewGameObject();
        notices.SetName("PopupController");
        AddScript(notices, "PopupLog");
    }
    void TearDown() override
    {
        Statics_Game_RewardTable()->s_Records = nullptr;
        Statics_Game_RewardTable()->s_Instance = nullptr;
        unsetenv("VORNA_DEVELOPER_PANEL");
        SceneFlowTest::TearDown();
        Statics_Game_PlayerStats()->instance = nullptr;
    }

    GameObject& Sprite(GameObject& parent, const char* name, bool active = true)
    {
        return ShopSprite(parent, name, active);
    }

    // The popup controller on its own object "MenuPopup" (Awake and, at the next frame, Start run).
    Game_MenuPopupController_t* MakePopup()
    {
        GameObject& holder = NewGameObject();
        holder.SetName("MenuPopup");
        return reinterpret_cast<Game_MenuPopupController_t*>(GetOrCreateManagedWrapper(AddScript(holder, "MenuPopupController")));
    }

    GameObject& At(const std::string& path) { return Find(*m_PopupRoot, path); }
    bool Active(const std::string& path) { return At(path).IsSelfActive(); }
    std::string LabelTextOn(GameObject& object)
    {
        auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&object), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        return label == nullptr ? "<no label>" : game_test::Utf8(Call_Game_UILabel_get_text(label));
    }
    std::string PopupText(const std::string& path) { return LabelTextOn(At(path)); }
    template <typename T>
    T* ComponentAt(GameObject& object, int32_t typeIndex)
    {
        return reinterpret_cast<T*>(Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&object),
                                                                                         game::TypeObjectOf(typeIndex)));
    }
    // The alpha the last fade of the object heads for (-1 without one).
    float FadeTargetOn(GameObject& object)
    {
        auto* tween = ComponentAt<Game_TweenAlpha_t>(object, zentu::gen::kType_Game_TweenAlpha);
        return tween == nullptr ? -1.0f : tween->to;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Frames until `seconds` of game time have passed (each frame advances the clock by 0.02 s).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    // The localised text of a key in the English table, read from the shipped file.
    static std::string EnglishText(const std::string& key)
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/tables/texts_en.csv"));
        const std::string start = "\n" + key + ",";
        const size_t at = text.find(start);
        if (at == std::string::npos)
            return "<missing " + key + ">";
        const size_t from = at + start.size();
        return text.substr(from, text.find('\n', from) - from);
    }
};
