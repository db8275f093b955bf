// The concrete 2D joints: distance (232, a rope with m_MaxDistanceOnly), hinge (233), slider (234),
// spring (231) and wheel (235). Angles are stored in degrees and handed to Box2D in radians.
#pragma once

#include "Runtime/Physics2D/Joint2D.h"

// Declares the settings of five joint components and how they are serialized. Small value structs
// hold motor, limit and suspension settings, and their member initialisers are the defaults that a
// kind's Reset copies back. The kind macro gives each concrete class its ID, constructor and the
// Reset, CheckConsistency and Create overrides, while each class writes its own Transfer, base
// fields first. AngleKeepingJoint2D sits between the anchored base and the hinge and slider, and
// holds run-time state that is not serialized.
struct JointMotor2D
{
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;
    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

// Limits in degrees, relative to the joint's reference angle. Either field may hold the larger
// value, as the hinge sorts them when it fills its definition.
struct JointAngleLimit2D
{
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

// Limits along the slider's axis, as distances. Both default to 0, so switching limits on without
// setting them leaves the slider no room to move.
struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
    }
};

struct JointSuspension2D
{
    // Kept within 0 to 1 by the wheel's CheckConsistency.
    float m_DampingRatio = 0.7f;
    // Cycles per second, not below 0 after CheckConsistency; 0 means no spring.
    float m_Frequency = 2.0f;
    // Direction of the suspension axis in degrees, in body A's frame: 90 points along its y axis,
    // 0 along its x axis.
    float m_Angle = 90.0f;
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version belongs to this struct's own layout and is set before its fields are
        // transferred.
        transfer.SetVersion(2);
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_Angle, "m_Angle");
    }
};

// Opens with a public label and leaves access public, so the Transfer and fields written after it
// are public as well. Base must be the direct C++ base, since the constructor forwards to it; for
// the hinge and slider that is AngleKeepingJoint2D. Reset, CheckConsistency and Create are only
// declared, so each kind has to define all three.
#define VORNA_JOINT2D_KIND(Class, Base, id)                                                                            \
public:                                                                                                                \
    static constexpr int kClassID = id;                                                                                \
    Class(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}                                           \
    int VirtualGetClassID() const override { return kClassID; }                                                        \
    VORNA_DECLARE_OBJECT_TRANSFERS                                                                                     \
    void Reset() override;                                                                                             \
    void CheckConsistency() override;                                                                                  \
    void Create() override;                                                                                            \
    static void RegisterClass();

class DistanceJoint2D : public AnchoredJoint2D
{
    VORNA_JOINT2D_KIND(DistanceJoint2D, AnchoredJoint2D, 232)
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Base fields go first, and the field order is part of the serialized layout, so moving a
        // line here changes it.
        AnchoredJoint2D::Transfer(transfer);
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
        // Pads after the one-byte bool, so that whatever follows starts aligned.
        transfer.Align();
    }
    // The fixed length of the rod, or the greatest length when m_MaxDistanceOnly makes it a rope.
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};

// The hinge and slider keep the zero of their angle across re-creations of the same component.
class AngleKeepingJoint2D : public AnchoredJoint2D
{
public:
    AngleKeepingJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}
    // Saves or drops the reference angle before the joint goes; an override further down must
    // still call this one.
    void DestroyJoint(bool destroying) override;

protected:
    // The saved angle when valid, else angle of B minus angle of A now.
    float ReferenceAngle(const b2Body& a, const b2Body& b) const;
    // Reads the angle from the live Box2D joint, so it may be called only while GetJoint is not
    // null.
    virtual float CurrentReferenceAngle() const = 0;

private:
    float m_SavedReferenceAngle = 0.0f;
    // Tells a saved angle of 0 from no saved angle, so m_SavedReferenceAngle counts only while
    // this is true.
    bool m_HasSavedReferenceAngle = false;
};

class HingeJoint2D : public AngleKeepingJoint2D
{
    VORNA_JOINT2D_KIND(HingeJoint2D, AngleKeepingJoint2D, 233)
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Goes straight to AnchoredJoint2D, since AngleKeepingJoint2D adds no serialized fields. A
        // loaded hinge therefore starts without a saved angle and takes it from the poses of its
        // bodies.
        AnchoredJoint2D::Transfer(transfer);
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        // Each bool is padded on its own, because a struct of floats follows it.
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_AngleLimits, "m_AngleLimits");
    }
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimit2D m_AngleLimits;

protected:
    float CurrentReferenceAngle() const override;
};

class SliderJoint2D : public AngleKeepingJoint2D
{
    VORNA_JOINT2D_KIND(SliderJoint2D, AngleKeepingJoint2D, 234)
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Set before the base transfer, so the version is in place ahead of the first field.
        transfer.SetVersion(2);
        AnchoredJoint2D::Transfer(transfer);
        transfer.Transfer(m_Angle, "m_Angle");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    }
    // Direction of the sliding axis in degrees, in body A's frame; 0 is its x axis.
    float m_Angle = 0.0f;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;

protected:
    float CurrentReferenceAngle() const override;
};

class SpringJoint2D : public AnchoredJoint2D
{
    VORNA_JOINT2D_KIND(SpringJoint2D, AnchoredJoint2D, 231)
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        AnchoredJoint2D::Transfer(transfer);
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
    }
    // The rest length, which the spring pulls or pushes back to.
    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    // Cycles per second; 0 turns the spring into a rigid rod of length m_Distance.
    float m_Frequency = 1.0f;
};

// Unlike the other kinds it needs a connected rigid body: without one, Create makes no joint. The
// suspension gives both the axis and the spring along it, and the motor turns the wheel.
class WheelJoint2D : public AnchoredJoint2D
{
    VORNA_JOINT2D_KIND(WheelJoint2D, AnchoredJoint2D, 235)
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        AnchoredJoint2D::Transfer(transfer);
        transfer.Transfer(m_Suspension, "m_Suspension");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
    }
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};

#undef VORNA_JOINT2D_KIND

void RegisterClass_DistanceJoint2D();
void RegisterClass_HingeJoint2D();
void RegisterClass_SliderJoint2D();
void RegisterClass_SpringJoint2D();
void RegisterClass_WheelJoint2D();
