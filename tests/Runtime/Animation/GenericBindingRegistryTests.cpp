// The registry of custom animation property bindings: registration by index, lookup of the binding that
// takes a curve attribute for a class, withdrawal, and refused indices.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/GenericBindingRegistry.h"
#include "tests/support/LogCapture.h"

namespace
{

// Binds value curves of one attribute.
class AttributeBinding final : public IAnimationBinding
{
public:
    explicit AttributeBinding(std::string attribute) : m_Attribute(std::move(attribute)) {}
    float GetFloatValue(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloatValue(const BoundGenericValue&, float) const override {}
    void SetObjectReferenceValue(const BoundGenericValue&, int32_t) const override {}
    int32_t GetObjectReferenceValue(const BoundGenericValue&) const override { return 0; }
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override
    {
        // Reference curves are turned away before the name is looked at, and the name must match
        // whole. A binding made for "m_Sprite" therefore takes neither "m_Sprite" on a reference
        // curve nor a longer name that begins with it.
        return !isObjectReferenceCurve && attribute == m_Attribute;
    }
    int GetValueType() const override { return kBindingValueFloat; }
    std::string PropertyPathToAttribute(Object*, const std::string&) const override { return ""; }
    std::string BoundCurveToPropertyPath(const BoundGenericValue&) const override { return ""; }

private:
    std::string m_Attribute;
};

using Registrations = std::vector<std::pair<int, int>>;

TEST(GenericBindingRegistryTest, FindsTheBindingOfTheClassThatTakesTheAttribute)
{
    GenericBindingRegistry registry;
    AttributeBinding weights("blendShape.smile");
    AttributeBinding material("material._Color.r");
    AttributeBinding sprite("m_Sprite");
    registry.Register(137, 20, &weights);
    registry.Register(25, 22, &material);
    registry.Register(212, 23, &sprite);

    // Each pair is the class ID followed by the index. The bindings are registered in rising index
    // order, so the expected list fits both registration order and index order.
    EXPECT_EQ(registry.GetRegistrations(), (Registrations{{137, 20}, {25, 22}, {212, 23}}));
    EXPECT_EQ(registry.GetCustomBinding(22), &material);
    // Index 21 lies between two taken ones: an index nobody registered reads as null, whatever its
    // neighbours hold.
    EXPECT_EQ(registry.GetCustomBinding(21), nullptr);

    // One lookup and the index it must give; -1 stands for no binding found.
    struct Case
    {
        int classID;
        const char* attribute;
        bool objectReference;
        int index;
    };
    // A row matches when both the class and the binding's own BindsProperty agree. The
    // "blendShape.smile" row for class 25 shows that both are needed: the binding at 20 would take
    // the name, but it is registered for 137, and the binding at 22 has the class but refuses the
    // name.
    const Case cases[] = {
        {137, "blendShape.smile", false, 20},
        {25, "material._Color.r", false, 22},
        {212, "m_Sprite", false, 23},
        {212, "m_Sprite", true, -1},          // the binding takes value curves only
        {25, "blendShape.smile", false, -1},  // registered for another class
        {114, "m_Enabled", false, -1},        // no binding for the class
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.FindCustomBinding(c.classID, c.attribute, c.objectReference), c.index)
            << c.classID << " " << c.attribute;
}

TEST(GenericBindingRegistryTest, UnregisterWithdrawsOnlyTheGivenBinding)
{
    GenericBindingRegistry registry;
    AttributeBinding first("a");
    AttributeBinding second("b");
    // Both bindings serve class 25, so the class alone cannot decide a lookup below; the attribute
    // has to.
    registry.Register(25, 21, &first);
    registry.Register(25, 22, &second);

    // Another binding than the one at the index leaves it in place.
    registry.Unregister(21, &second);
    EXPECT_EQ(registry.GetCustomBinding(21), &first);

    registry.Unregister(21, &first);
    EXPECT_EQ(registry.GetCustomBinding(21), nullptr);
    // The remaining binding keeps index 22 and does not move down into the freed 21, so an index
    // handed out earlier stays valid.
    EXPECT_EQ(registry.GetRegistrations(), (Registrations{{25, 22}}));
    EXPECT_EQ(registry.FindCustomBinding(25, "a", false), -1);
    EXPECT_EQ(registry.FindCustomBinding(25, "b", false), 22);
}

TEST(GenericBindingRegistryTest, AnIndexOutsideTheTableIsRefused)
{
    GenericBindingRegistry registry;
    AttributeBinding binding("a");
    // The value just below the table, the first one past its end, and one far beyond it.
    for (int index : {-1, kCustomBindingCount, 1000})
    {
        // Made inside the loop and ahead of Register, so that each pass looks for its message in a
        // capture of its own.
        LogCapture log;
        registry.Register(25, index, &binding);
        EXPECT_TRUE(log.Contains("Custom animation binding index " + std::to_string(index) + " of class 25 is out of range"));
        // Reading takes the same out-of-range index and answers null, just as for an empty entry
        // inside the table.
        EXPECT_EQ(registry.GetCustomBinding(index), nullptr);
        registry.Unregister(index, &binding); // nothing to withdraw, no access outside the table
    }
    EXPECT_TRUE(registry.GetRegistrations().empty());
    // The last index is inside the table.
    registry.Register(25, kCustomBindingCount - 1, &binding);
    EXPECT_EQ(registry.GetCustomBinding(kCustomBindingCount - 1), &binding);
}

} // namespace
