// VornaEngine.SocialPlatforms: the social objects, the records the shell fills and GameCenterPlatform,
// whose requests keep one callback per kind and whose by-name entry points, called by the shell, fill the
// caches and run those callbacks.
#include <initializer_list>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Profile = VornaEngine::SocialPlatforms::SocialUserProfile;
using LocalUser = VornaEngine::SocialPlatforms::SocialLocalUser;
using Achievement = VornaEngine::SocialPlatforms::SocialAchievement;
using Description = VornaEngine::SocialPlatforms::SocialAchievementDescription;
using Score = VornaEngine::SocialPlatforms::SocialScore;
using Leaderboard = VornaEngine::SocialPlatforms::SocialLeaderboard;
using Range = VornaEngine::SocialPlatforms::SocialRange;
using ProfileData = VornaEngine::SocialPlatforms::GameCenter::GcUserProfileData;
using DescriptionData = VornaEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData;
using AchievementData = VornaEngine::SocialPlatforms::GameCenter::GcAchievementData;
using ScoreData = VornaEngine::SocialPlatforms::GameCenter::GcScoreData;
using Platform = VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
using GcBoard = VornaEngine::SocialPlatforms::GameCenter::GcLeaderboard;
using BoolCallback = System_Action_1_Boolean_t;

namespace game_center_bodies
{
namespace
{

// The fixed texts of this platform.
constexpr const char* kDefaultUserName = "Uninitialized";
// This id doubles as a marker: while the local user carries it, get_localUser treats the user as
// not yet filled in. Changing the text in one place only would break that test.
constexpr const char* kDefaultUserID = "0";
// The id of an achievement made without arguments, as CreateAchievement does.
constexpr const char* kDefaultAchievementID = "unknown";
// Stands in for a leaderboard's id and title and for the board of a score made without arguments.
constexpr const char* kDefaultLeaderboardID = "unknown";
// Stands between the fields in the text forms of profiles, achievements and descriptions. Scores
// and leaderboards use quoted labels instead.
constexpr const char* kSeparator = " - ";

// Makes a managed string at each call, so two texts with the same content must be compared by
// content and not by pointer.
ManagedString* Text(const char* utf8) { return zentu::vm::ZentuApiStringNew(utf8); }

// Joins from left to right, starting with an empty text. The parts "a", " - " and "b" pass through
// "a" and "a - " to "a - b". A null part counts as empty, as String.Concat treats it, so unset
// fields do not break a ToString.
ManagedString* Concat(std::initializer_list<ManagedString*> parts)
{
    ManagedString* text = Text("");
    for (ManagedString* part : parts)
        text = System::String::Concat(text, part);
    return text;
}

// Spelled with a capital letter, as the platform writes a Boolean.
ManagedString* BoolText(bool value) { return Text(value ? "True" : "False"); }

ManagedString* IntText(int32_t value)
{
    // ToString is an instance method and needs the address of a value, so the number is put into a
    // local struct first.
    System::Int32 boxed{value};
    return Call_System_Int32_ToString(&boxed);
}

// Also used for unsigned 32-bit numbers. They widen without loss, so 4294967295 is printed as such
// and not as -1.
ManagedString* LongText(int64_t value)
{
    System::Int64 boxed{value};
    return Call_System_Int64_ToString(&boxed);
}

// Hands the number to the platform's own formatting, so 0.0 is written as "0".
ManagedString* DoubleText(double value)
{
    System::Double boxed{value};
    return Call_System_Double_ToString(&boxed);
}

// Taken by value so that there is a local copy whose address ToString can use.
ManagedString* DateText(System::DateTime date) { return Call_System_DateTime_ToString(&date); }

// Calls the object's own ToString. A null object gives an empty text, which lets a description
// without an image still be printed.
ManagedString* ObjectText(System::Object* object) { return object != nullptr ? object->ToString() : Text(""); }

bool IsDefaultUserID(ManagedString* id)
{
    // Compares by content. Text makes a new string here, so a comparison of pointers would not
    // find the match.
    return Call_System_String_op_Equality_String_String(id, Text(kDefaultUserID));
}

// 1970-01-01 00:00:00 of no particular kind, plus the seconds.
System::DateTime DateFromSeconds(int32_t seconds)
{
    System::DateTime epoch{};
    // Runs the constructor in place on the zeroed struct. With no kind given, no time zone is
    // applied to the result.
    Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&epoch, 1970, 1, 1, 0, 0, 0);
    // AddSeconds returns a new value. 0 gives the epoch itself, 86400 gives 1970-01-02 00:00:00,
    // and negative seconds give dates before 1970. A 32-bit count converts to double exactly.
    return epoch.AddSeconds(static_cast<double>(seconds));
}

// The type index names the element, not the array. A negative length is taken as 0, so a bad size
// from the shell yields an empty array.
ManagedArray* NewArray(int32_t typeIndex, int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), length < 0 ? 0 : length);
}

// For arrays of object references, where an element is one pointer wide. It returns a reference,
// so the result can be read or assigned. Callers make sure of the index first, through InRange or
// a loop bound.
template <class Element>
Element*& Slot(ManagedArray* array, int32_t index)
{
    return *static_cast<Element**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), index));
}

// For arrays of structs, whose elements lie inline. The stride is the size of the struct, so Slot
// would land at the wrong address in such an array. The shell's record arrays are read this way.
template <class Element>
Element& ValueSlot(ManagedArray* array, int32_t index)
{
    return *static_cast<Element*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(Element), index));
}

// A missing array counts as empty, which lets callers loop or print a count without a null test of
// their own.
int32_t Length(ManagedArray* array)
{
    return array != nullptr ? static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(array)) : 0;
}

// For an array of length 3 the indices 0, 1 and 2 pass; -1, 3 and a null array do not.
bool InRange(ManagedArray* array, int32_t index) { return array != nullptr && index >= 0 && index < Length(array); }

// Debug.Log takes an object. A managed string is one, hence the cast.
void Log(const char* text) { VornaEngine::Debug::Log(reinterpret_cast<zentu::vm::ManagedObject*>(Text(text))); }

// All requests, caches and callbacks live in this one block of static fields, shared by all
// platform instances.
auto* Statics() { return Statics_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform(); }

// A failed check answers the callback at once; a null callback raises NullReferenceException, as a call
// through it would.
template <class Callback, class Argument>
void Answer(Callback* callback, Argument argument)
{
    // The callback runs before the request method returns. No static slot is touched, so a
    // callback still waiting from an earlier request of the same kind stays in place.
    Call_System_Action_1_Invoke_T(zentu::gen::NotNull(callback), argument);
}

// Used for answers from the shell, where a script may have passed no callback at all. Unlike
// Answer, a null callback is passed over silently. The slot keeps its callback afterwards, until
// the next request of that kind replaces it.
template <class Callback, class Argument>
void AnswerIfSet(Callback* callback, Argument argument)
{
    if (callback != nullptr)
        Call_System_Action_1_Invoke_T(callback, argument);
}

// Goes through the local user, so a check may also create that user or fill it in. A failed check
// is logged there, and callers only have to answer and return.
bool Verify(Platform* self) { return self->VerifyAuthentication(); }

} // namespace
} // namespace game_center_bodies

using namespace game_center_bodies;

// ---- SocialUserProfile and SocialLocalUser ----

void VornaEngine_SocialPlatforms_SocialUserProfile_ctor(Profile* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // These placeholders remain until real values arrive. For the local user they are replaced by
    // PopulateLocalUser.
    self->m_UserName = Text(kDefaultUserName);
    self->m_ID = Text(kDefaultUserID);
    self->m_IsFriend = false;
    // The same state that ToUserProfile gives to profiles made from the shell's records.
    self->m_State = 3;
    // A blank picture is created for each default profile, so the image is not null before a real
    // one is set.
    self->m_Image = New_VornaEngine_Texture2D_Int32_Int32(32, 32);
}

void VornaEngine_SocialPlatforms_SocialUserProfile_ctor_String_String_Boolean_Int32_VornaEngine_Texture2D(
    Profile* self, ManagedString* name_, ManagedString* id_, bool friend_, int32_t state_,
    VornaEngine::Texture2D* image_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The values are kept as passed, without defaults: a null name or image stays null.
    self->m_UserName = name_;
    self->m_ID = id_;
    self->m_IsFriend = friend_;
    self->m_State = state_;
    self->m_Image = image_;
}

ManagedString* VornaEngine_SocialPlatforms_SocialUserProfile_get_userName(Profile* self, const ZentuMethod*)
{
    return self->m_UserName;
}
ManagedString* VornaEngine_SocialPlatforms_SocialUserProfile_get_id(Profile* self, const ZentuMethod*)
{
    return self->m_ID;
}
bool VornaEngine_SocialPlatforms_SocialUserProfile_get_isFriend(Profile* self, const ZentuMethod*)
{
    return self->m_IsFriend;
}
int32_t VornaEngine_SocialPlatforms_SocialUserProfile_get_state(Profile* self, const ZentuMethod*)
{
    return self->m_State;
}
VornaEngine::Texture2D* VornaEngine_SocialPlatforms_SocialUserProfile_get_image(Profile* self, const ZentuMethod*)
{
    // Returns the current picture, which changes when the shell delivers an image after the
    // profile itself.
    return self->m_Image;
}
void VornaEngine_SocialPlatforms_SocialUserProfile_SetUserName_String(Profile* self, ManagedString* name_,
                                                                      const ZentuMethod*)
{
    self->m_UserName = name_;
}
void VornaEngine_SocialPlatforms_SocialUserProfile_SetUserID_String(Profile* self, ManagedString* id_,
                                                                    const ZentuMethod*)
{
    // Once the id is no longer "0", get_localUser stops refreshing the user. This setter thus ends
    // the waiting state for the local user.
    self->m_ID = id_;
}

void VornaEngine_SocialPlatforms_SocialUserProfile_SetImage_VornaEngine_Texture2D(Profile* self,
                                                                                  VornaEngine::Texture2D* image_,
                                                                                  const ZentuMethod*)
{
    // Images may come after the other data, so the picture is set separately on a profile that
    // already exists.
    self->m_Image = image_;
}

ManagedString* VornaEngine_SocialPlatforms_SocialUserProfile_ToString(Profile* self, const ZentuMethod*)
{
    // One separator string is reused for the three gaps. A default profile prints as "0 -
    // Uninitialized - False - 3".
    ManagedString* separator = Text(kSeparator);
    return Concat({self->m_ID, separator, self->m_UserName, separator, BoolText(self->m_IsFriend), separator,
                   IntText(self->m_State)});
}

void VornaEngine_SocialPlatforms_SocialLocalUser_ctor(LocalUser* self, const ZentuMethod*)
{
    // The profile part is set up first and gives the user the id "0", which marks it as not filled
    // in.
    Call_VornaEngine_SocialPlatforms_SocialUserProfile_ctor(self);
    // An empty array rather than null, so scripts can loop over the friends before any were
    // loaded.
    self->m_Friends = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialUserProfile, 0);
    // Stays false until PopulateLocalUser copies the engine's answer. VerifyAuthentication reads
    // this flag, so until then the guarded requests are refused.
    self->m_Authenticated = false;
    self->m_Underage = false;
}

ManagedArray* VornaEngine_SocialPlatforms_SocialLocalUser_get_friends(LocalUser* self, const ZentuMethod*)
{
    return self->m_Friends;
}
bool VornaEngine_SocialPlatforms_SocialLocalUser_get_authenticated(LocalUser* self, const ZentuMethod*)
{
    return self->m_Authenticated;
}
bool VornaEngine_SocialPlatforms_SocialLocalUser_get_underage(LocalUser* self, const ZentuMethod*)
{
    return self->m_Underage;
}

void VornaEngine_SocialPlatforms_SocialLocalUser_SetFriends_VornaEngine_SocialPlatforms_SocialUserProfileArray(
    LocalUser* self, ManagedArray* friends_, const ZentuMethod*)
{
    // Keeps the array it is given, not a copy. The friends callback passes the friends cache
    // itself, so user and cache share one array.
    self->m_Friends = friends_;
}

void VornaEngine_SocialPlatforms_SocialLocalUser_SetAuthenticated_Boolean(LocalUser* self, bool value_,
                                                                          const ZentuMethod*)
{
    // Only records the state; it does not start or end a session.
    self->m_Authenticated = value_;
}
void VornaEngine_SocialPlatforms_SocialLocalUser_SetUnderage_Boolean(LocalUser* self, bool value_, const ZentuMethod*)
{
    self->m_Underage = value_;
}

// ---- SocialAchievement and SocialAchievementDescription ----

void VornaEngine_SocialPlatforms_SocialAchievement_ctor_String_Double_Boolean_Boolean_System_DateTime(
    Achievement* self, ManagedString* id_, double percentCompleted_, bool completed_, bool hidden_,
    System::DateTime lastReportedDate_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The id and the percentage go through their setters, the remaining values straight into the
    // fields.
    self->set_id(id_);
    self->set_percentCompleted(percentCompleted_);
    self->m_Completed = completed_;
    self->m_Hidden = hidden_;
    // The date is already a DateTime here. The conversion from seconds is done by ToAchievement
    // before the call.
    self->m_LastReportedDate = lastReportedDate_;
}

void VornaEngine_SocialPlatforms_SocialAchievement_ctor_String_Double(Achievement* self, ManagedString* id_,
                                                                      double percentCompleted_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->set_id(id_);
    self->set_percentCompleted(percentCompleted_);
    // Not derived from the percentage: an achievement made with 100.0 also starts as not
    // completed. Only the full constructor can set this flag to true.
    self->m_Completed = false;
    self->m_Hidden = false;
    // The default DateTime is 0001-01-01 00:00:00 and stands for an achievement that was not
    // reported yet.
    self->m_LastReportedDate = System::DateTime{};
}

void VornaEngine_SocialPlatforms_SocialAchievement_ctor(Achievement* self, const ZentuMethod*)
{
    // Leaves all the work, the base constructor included, to the form with id and percentage, so
    // Object's constructor runs only once.
    VornaEngine_SocialPlatforms_SocialAchievement_ctor_String_Double(self, Text(kDefaultAchievementID), 0.0, nullptr);
}

ManagedString* VornaEngine_SocialPlatforms_SocialAchievement_get_id(Achievement* self, const ZentuMethod*)
{
    return self->m_Id;
}
void VornaEngine_SocialPlatforms_SocialAchievement_set_id_String(Achievement* self, ManagedString* value_,
                                                                 const ZentuMethod*)
{
    self->m_Id = value_;
}
double VornaEngine_SocialPlatforms_SocialAchievement_get_percentCompleted(Achievement* self, const ZentuMethod*)
{
    return self->m_PercentCompleted;
}

void VornaEngine_SocialPlatforms_SocialAchievement_set_percentCompleted_Double(Achievement* self, double value_,
                                                                               const ZentuMethod*)
{
    // The value is neither limited to 0 through 100 nor used to update the completed flag.
    self->m_PercentCompleted = value_;
}

bool VornaEngine_SocialPlatforms_SocialAchievement_get_completed(Achievement* self, const ZentuMethod*)
{
    return self->m_Completed;
}
bool VornaEngine_SocialPlatforms_SocialAchievement_get_hidden(Achievement* self, const ZentuMethod*)
{
    return self->m_Hidden;
}
System::DateTime VornaEngine_SocialPlatforms_SocialAchievement_get_lastReportedDate(Achievement* self,
                                                                                    const ZentuMethod*)
{
    return self->m_LastReportedDate;
}

ManagedString* VornaEngine_SocialPlatforms_SocialAchievement_ToString(Achievement* self, const ZentuMethod*)
{
    // A default achievement prints as "unknown - 0 - False - False - " followed by the date, in
    // the order id, percentage, completed, hidden, date.
    ManagedString* separator = Text(kSeparator);
    return Concat({self->m_Id, separator, DoubleText(self->m_PercentCompleted), separator, BoolText(self->m_Completed),
                   separator, BoolText(self->m_Hidden), separator, DateText(self->m_LastReportedDate)});
}

void VornaEngine_SocialPlatforms_SocialAchievementDescription_ctor_String_String_VornaEngine_Texture2D_String_String_Boolean_Int32(
    Description* self, ManagedString* id_, ManagedString* title_, VornaEngine::Texture2D* image_,
    ManagedString* achievedDescription_, ManagedString* unachievedDescription_, bool hidden_, int32_t points_,
    const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The order of the arguments matters: title, achieved text and unachieved text are all
    // strings, so swapping two of them would still compile.
    self->set_id(id_);
    self->m_Title = title_;
    // May be null. SetAchievementDescriptionImage can supply the picture later, once the
    // description is in the cache.
    self->m_Image = image_;
    self->m_AchievedDescription = achievedDescription_;
    self->m_UnachievedDescription = unachievedDescription_;
    self->m_Hidden = hidden_;
    self->m_Points = points_;
}

ManagedString* VornaEngine_SocialPlatforms_SocialAchievementDescription_get_id(Description* self, const ZentuMethod*)
{
    return self->m_Id;
}
void VornaEngine_SocialPlatforms_SocialAchievementDescription_set_id_String(Description* self, ManagedString* value_,
                                                                            const ZentuMethod*)
{
    self->m_Id = value_;
}
ManagedString* VornaEngine_SocialPlatforms_SocialAchievementDescription_get_title(Description* self, const ZentuMethod*)
{
    return self->m_Title;
}
VornaEngine::Texture2D* VornaEngine_SocialPlatforms_SocialAchievementDescription_get_image(Description* self,
                                                                                           const ZentuMethod*)
{
    return self->m_Image;
}
ManagedString* VornaEngine_SocialPlatforms_SocialAchievementDescription_get_achievedDescription(Description* self,
                                                                                                const ZentuMethod*)
{
    return self->m_AchievedDescription;
}
ManagedString* VornaEngine_SocialPlatforms_SocialAchievementDescription_get_unachievedDescription(Description* self,
                                                                                                  const ZentuMethod*)
{
    return self->m_UnachievedDescription;
}
bool VornaEngine_SocialPlatforms_SocialAchievementDescription_get_hidden(Description* self, const ZentuMethod*)
{
    return self->m_Hidden;
}
int32_t VornaEngine_SocialPlatforms_SocialAchievementDescription_get_points(Description* self, const ZentuMethod*)
{
    return self->m_Points;
}

void VornaEngine_SocialPlatforms_SocialAchievementDescription_SetImage_VornaEngine_Texture2D(
    Description* self, VornaEngine::Texture2D* image_, const ZentuMethod*)
{
    // Replaces the picture on the existing object, so scripts that already hold this description
    // see it too.
    self->m_Image = image_;
}

ManagedString* VornaEngine_SocialPlatforms_SocialAchievementDescription_ToString(Description* self, const ZentuMethod*)
{
    // The unachieved text is left out, and the points come before the hidden flag. Without an
    // image two separators meet, as in "a - T -  - Done - 10 - False".
    ManagedString* separator = Text(kSeparator);
    return Concat({self->m_Id, separator, self->m_Title, separator, ObjectText(self->m_Image), separator,
                   self->m_AchievedDescription, separator, IntText(self->m_Points), separator,
                   BoolText(self->m_Hidden)});
}

// ---- SocialScore, SocialRange and SocialLeaderboard ----

void VornaEngine_SocialPlatforms_SocialScore_ctor_String_Int64_String_System_DateTime_String_Int32(
    Score* self, ManagedString* leaderboardID_, int64_t value_, ManagedString* userID_, System::DateTime date_,
    ManagedString* formattedValue_, int32_t rank_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Board and value go through their setters; the user, date, formatted text and rank are
    // written directly.
    self->set_leaderboardID(leaderboardID_);
    self->set_value(value_);
    self->m_UserID = userID_;
    self->m_Date = date_;
    self->m_FormattedValue = formattedValue_;
    self->m_Rank = rank_;
}

void VornaEngine_SocialPlatforms_SocialScore_ctor_String_Int64(Score* self, ManagedString* leaderboardID_,
                                                               int64_t value_, const ZentuMethod*)
{
    // A score made by a script belongs to the placeholder user "0", is dated now, has no formatted
    // text and has rank -1. Scores from the shell carry their own values through the full
    // constructor.
    VornaEngine_SocialPlatforms_SocialScore_ctor_String_Int64_String_System_DateTime_String_Int32(
        self, leaderboardID_, value_, Text(kDefaultUserID), System::DateTime::Now(), Text(""), -1, nullptr);
}

void VornaEngine_SocialPlatforms_SocialScore_ctor(Score* self, const ZentuMethod*)
{
    // Chains to the two-argument form and through it to the full one, where the base constructor
    // runs.
    VornaEngine_SocialPlatforms_SocialScore_ctor_String_Int64(self, Text(kDefaultLeaderboardID), 0, nullptr);
}

ManagedString* VornaEngine_SocialPlatforms_SocialScore_get_leaderboardID(Score* self, const ZentuMethod*)
{
    return self->m_LeaderboardID;
}
void VornaEngine_SocialPlatforms_SocialScore_set_leaderboardID_String(Score* self, ManagedString* value_,
                                                                      const ZentuMethod*)
{
    self->m_LeaderboardID = value_;
}
int64_t VornaEngine_SocialPlatforms_SocialScore_get_value(Score* self, const ZentuMethod*) { return self->m_Value; }
void VornaEngine_SocialPlatforms_SocialScore_set_value_Int64(Score* self, int64_t value_, const ZentuMethod*)
{
    // Changes the number alone. The formatted text, the date and the rank keep what they held
    // before.
    self->m_Value = value_;
}
ManagedString* VornaEngine_SocialPlatforms_SocialScore_get_userID(Score* self, const ZentuMethod*)
{
    return self->m_UserID;
}
System::DateTime VornaEngine_SocialPlatforms_SocialScore_get_date(Score* self, const ZentuMethod*)
{
    return self->m_Date;
}
ManagedString* VornaEngine_SocialPlatforms_SocialScore_get_formattedValue(Score* self, const ZentuMethod*)
{
    // The text comes from the constructor and is not computed from the value, so for a score made
    // by a script it is empty.
    return self->m_FormattedValue;
}
int32_t VornaEngine_SocialPlatforms_SocialScore_get_rank(Score* self, const ZentuMethod*) { return self->m_Rank; }

ManagedString* VornaEngine_SocialPlatforms_SocialScore_ToString(Score* self, const ZentuMethod*)
{
    // The value is printed as a 64-bit number, not as the formatted text. A new score of 5 on
    // board b prints as "Rank: '-1' Value: '5' Category: 'b' PlayerID: '0' Date: '...'".
    return Concat({Text("Rank: '"), IntText(self->m_Rank), Text("' Value: '"), LongText(self->m_Value),
                   Text("' Category: '"), self->m_LeaderboardID, Text("' PlayerID: '"), self->m_UserID,
                   Text("' Date: '"), DateText(self->m_Date), Text("'")});
}

void VornaEngine_SocialPlatforms_SocialRange_ctor_Int32_Int32(Range* self, int32_t fromValue_, int32_t valueCount_,
                                                              const ZentuMethod*)
{
    // The second number is a count and not an end: 1 and 10 cover the places 1 to 10, 11 and 10
    // the places 11 to 20. There is no base constructor to call, as this is a struct.
    self->from = fromValue_;
    self->count = valueCount_;
}

void VornaEngine_SocialPlatforms_SocialLeaderboard_ctor(Leaderboard* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // A script is expected to put its own board id here before loading; this field and the range
    // are read when LoadScores sends the request.
    self->id = Text(kDefaultLeaderboardID);
    // Asks for the first ten places unless the script sets another range.
    self->range = Range{1, 10};
    // The scopes are plain integers here. LoadScores hands them to the engine unchanged.
    self->userScope = 0;
    self->timeScope = 2;
    self->m_Loading = false;
    // A placeholder score, so the local score is not null before the shell delivers one.
    self->m_LocalUserScore = New_VornaEngine_SocialPlatforms_SocialScore_String_Int64(Text(kDefaultLeaderboardID), 0);
    self->m_MaxRange = 0;
    // Empty rather than null, so the scores can be walked before the first load.
    self->m_Scores = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialScore, 0);
    self->m_Title = Text(kDefaultLeaderboardID);
    // With an empty filter LoadScores asks by range; names in it switch the request to those
    // users.
    self->m_UserIDs = NewArray(zentu::gen::kType_System_String, 0);
}

bool VornaEngine_SocialPlatforms_SocialLeaderboard_get_loading(Leaderboard* self, const ZentuMethod*)
{
    // Returns the board's own field. The state of a running request is held by its GcLeaderboard
    // and is asked for through the platform's GetLoading.
    return self->m_Loading;
}
Score* VornaEngine_SocialPlatforms_SocialLeaderboard_get_localUserScore(Leaderboard* self, const ZentuMethod*)
{
    return self->m_LocalUserScore;
}
uint32_t VornaEngine_SocialPlatforms_SocialLeaderboard_get_maxRange(Leaderboard* self, const ZentuMethod*)
{
    return self->m_MaxRange;
}
ManagedArray* VornaEngine_SocialPlatforms_SocialLeaderboard_get_scores(Leaderboard* self, const ZentuMethod*)
{
    return self->m_Scores;
}
ManagedString* VornaEngine_SocialPlatforms_SocialLeaderboard_get_title(Leaderboard* self, const ZentuMethod*)
{
    return self->m_Title;
}
void VornaEngine_SocialPlatforms_SocialLeaderboard_SetUserFilter_StringArray(Leaderboard* self, ManagedArray* userIDs_,
                                                                             const ZentuMethod*)
{
    // The array is shared with the caller and read when LoadScores is called, so changes made
    // before that still count. Null or an empty array brings back the request by range.
    self->m_UserIDs = userIDs_;
}
ManagedArray* VornaEngine_SocialPlatforms_SocialLeaderboard_GetUserFilter(Leaderboard* self, const ZentuMethod*)
{
    return self->m_UserIDs;
}
void VornaEngine_SocialPlatforms_SocialLeaderboard_SetMaxRange_UInt32(Leaderboard* self, uint32_t maxRange_,
                                                                      const ZentuMethod*)
{
    self->m_MaxRange = maxRange_;
}
void VornaEngine_SocialPlatforms_SocialLeaderboard_SetTitle_String(Leaderboard* self, ManagedString* title_,
                                                                   const ZentuMethod*)
{
    self->m_Title = title_;
}

void VornaEngine_SocialPlatforms_SocialLeaderboard_SetLocalUserScore_VornaEngine_SocialPlatforms_SocialScore(
    Leaderboard* self, Score* score_, const ZentuMethod*)
{
    // Called through GcLeaderboard when the shell delivers the player's own score; it replaces the
    // placeholder from the constructor.
    self->m_LocalUserScore = score_;
}

void VornaEngine_SocialPlatforms_SocialLeaderboard_SetScores_VornaEngine_SocialPlatforms_SocialScoreArray(
    Leaderboard* self, ManagedArray* scores_, const ZentuMethod*)
{
    // Replaces the whole array, so an array that a script fetched earlier keeps the old scores.
    self->m_Scores = scores_;
}

ManagedString* VornaEngine_SocialPlatforms_SocialLeaderboard_ToString(Leaderboard* self, const ZentuMethod*)
{
    // Scores and user filter appear as counts, with 0 for a null array. The maximum range goes
    // through the 64-bit text, so values above 2147483647 do not turn negative. The default range
    // reads "[1,10]".
    return Concat({Text("ID: '"),
                   self->id,
                   Text("' Title: '"),
                   self->m_Title,
                   Text("' Loading: '"),
                   BoolText(self->m_Loading),
                   Text("' Range: ["),
                   IntText(self->range.from),
                   Text(","),
                   IntText(self->range.count),
                   Text("] MaxRange: '"),
                   LongText(self->m_MaxRange),
                   Text("' Scores: '"),
                   IntText(Length(self->m_Scores)),
                   Text("' UserScope: '"),
                   IntText(self->userScope),
                   Text("' TimeScope: '"),
                   IntText(self->timeScope),
                   Text("' UserFilter: '"),
                   IntText(Length(self->m_UserIDs)),
                   Text("'")});
}

// ---- The records ----

Profile* VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_ToUserProfile(ProfileData* self, const ZentuMethod*)
{
    // Only exactly 1 makes a friend, while the flags of the achievement records accept any value
    // other than 0. The record carries no state, so the fixed 3 of a default profile is used.
    return New_VornaEngine_SocialPlatforms_SocialUserProfile_String_String_Boolean_Int32_VornaEngine_Texture2D(
        self->userName, self->userID, self->isFriend == 1, 3, self->image);
}

void VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_AddToArray_VornaEngine_SocialPlatforms_SocialUserProfileArrayRef_Int32(
    ProfileData* self, ManagedArray** array_, int32_t number_, const ZentuMethod*)
{
    // The array is passed by the address of its static slot. An index outside the length set by
    // the preceding clear call is logged and dropped, and the array stays as it was.
    if (!InRange(*array_, number_))
    {
        Log("AddToArray is out of bounds: the profile is not stored.");
        return;
    }
    // The profile is built only after the range check, so a rejected index creates no object.
    Slot<Profile>(*array_, number_) = self->ToUserProfile();
}

Description*
VornaEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData_ToAchievementDescription(DescriptionData* self,
                                                                                             const ZentuMethod*)
{
    // The hidden flag is an integer in the record, where any value other than 0 means true.
    return New_VornaEngine_SocialPlatforms_SocialAchievementDescription_String_String_VornaEngine_Texture2D_String_String_Boolean_Int32(
        self->m_Identifier, self->m_Title, self->m_Image, self->m_AchievedDescription, self->m_UnachievedDescription,
        self->m_Hidden != 0, self->m_Points);
}

Achievement* VornaEngine_SocialPlatforms_GameCenter_GcAchievementData_ToAchievement(AchievementData* self,
                                                                                    const ZentuMethod*)
{
    // The record holds the report date as seconds since 1970 and both flags as integers; all three
    // are converted here.
    return New_VornaEngine_SocialPlatforms_SocialAchievement_String_Double_Boolean_Boolean_System_DateTime(
        self->m_Identifier, self->m_PercentCompleted, self->m_Completed != 0, self->m_Hidden != 0,
        DateFromSeconds(self->m_LastReportedDate));
}

// The score value comes in two 32-bit halves. High 1 and low 0 give 4294967296; high 0 and low -1
// give 4294967295; high -1 and low -2 give -4294967296 + 4294967294 = -2. The shift is done on an
// unsigned number, which keeps it defined for a negative high half.
Score* VornaEngine_SocialPlatforms_GameCenter_GcScoreData_ToScore(ScoreData* self, const ZentuMethod*)
{
    // The high half carries the sign; the low half is read unsigned.
    const int64_t value = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(self->m_ValueHigh)) << 32) +
                          static_cast<int64_t>(static_cast<uint32_t>(self->m_ValueLow));
    // The record's category becomes the score's leaderboard id, and its seconds become a DateTime.
    return New_VornaEngine_SocialPlatforms_SocialScore_String_Int64_String_System_DateTime_String_Int32(
        self->m_Category, value, self->m_PlayerID, DateFromSeconds(self->m_Date), self->m_FormattedValue, self->m_Rank);
}

// ---- GameCenterPlatform: requests ----

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_cctor(const ZentuMethod*)
{
    // Prepares the caches before their first use. The local user is left out on purpose of the
    // flow: it is made on demand by whichever method needs it first.
    auto* statics = Statics();
    statics->s_adCache = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialAchievementDescription, 0);
    statics->s_friends = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialUserProfile, 0);
    statics->s_users = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialUserProfile, 0);
    // LoadScores and GetLoading use this list without a null test, so it has to exist before
    // either runs.
    statics->m_GcBoards = New_System_Collections_Generic_List_1_VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ctor(Platform* self, const ZentuMethod*)
{
    // An instance has no state of its own to set up, as everything is held in the statics.
    Call_System_Object_ctor(self);
}

bool VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_VerifyAuthentication(Platform* self, const ZentuMethod*)
{
    // The local user getter refreshes a user that is still unfilled, so a sign-in completed since
    // the last call is noticed here even if no callback was set.
    if (self->localUser()->authenticated())
        return true;
    Log("Not authenticated to Game Center: authenticate the local user first.");
    return false;
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate_VornaEngine_SocialPlatforms_SocialLocalUser_System_Action_1_Boolean(
    Platform*, LocalUser*, BoolCallback* callback_, const ZentuMethod*)
{
    // The callback is stored before the engine call, so an answer that arrives during that call
    // already finds it. There is one slot: a second request before the answer replaces the first
    // callback. No check for a signed-in user is made, since this request is what signs one in.
    Statics()->s_AuthenticateCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_Authenticate();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends_VornaEngine_SocialPlatforms_SocialLocalUser_System_Action_1_Boolean(
    Platform*, LocalUser*, BoolCallback* callback_, const ZentuMethod*)
{
    // Not guarded by Verify either. Without an authenticated player the answer comes through
    // FriendsCallbackWrapper.
    Statics()->s_FriendsCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_LoadFriends();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievementDescriptions_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray(
    Platform* self, System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray_t* callback_,
    const ZentuMethod*)
{
    if (!Verify(self))
    {
        // The script gets an empty array and not null, so its callback can loop over the result in
        // either case.
        Answer(callback_, NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialAchievementDescription, 0));
        return;
    }
    // Set only after the check passed, and before the engine call that leads to the answer.
    Statics()->s_AchievementDescriptionLoaderCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_LoadAchievementDescriptions();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ReportProgress_String_Double_System_Action_1_Boolean(
    Platform* self, ManagedString* id_, double progress_, BoolCallback* callback_, const ZentuMethod*)
{
    if (!Verify(self))
    {
        // Refused at once: the engine is not asked, and the progress slot keeps what it held.
        Answer(callback_, false);
        return;
    }
    Statics()->s_ProgressCallback = callback_;
    // The percentage is sent as given, without a limit; the answer returns through
    // ProgressCallbackWrapper.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ReportProgress(id_, progress_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievements_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray(
    Platform* self, System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray_t* callback_, const ZentuMethod*)
{
    if (!Verify(self))
    {
        // Empty array of the proper element type, the same shape as a successful answer without
        // achievements.
        Answer(callback_, NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialAchievement, 0));
        return;
    }
    // AchievementCallbackWrapper reads this slot and converts the records only if it is set.
    Statics()->s_AchievementLoaderCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_LoadAchievements();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ReportScore_Int64_String_System_Action_1_Boolean(
    Platform* self, int64_t score_, ManagedString* board_, BoolCallback* callback_, const ZentuMethod*)
{
    if (!Verify(self))
    {
        // A score reported without a signed-in player is not queued here; the caller learns of the
        // failure and has to report it again.
        Answer(callback_, false);
        return;
    }
    // Separate from the progress slot, so a score and an achievement can be reported side by side.
    Statics()->s_ScoreCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ReportScore(score_, board_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadScores_String_System_Action_1_VornaEngine_SocialPlatforms_SocialScoreArray(
    Platform* self, ManagedString* category_, System_Action_1_VornaEngine_SocialPlatforms_SocialScoreArray_t* callback_,
    const ZentuMethod*)
{
    if (!Verify(self))
    {
        // As with the other list requests, a refusal is seen by the script as an empty list.
        Answer(callback_, NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialScore, 0));
        return;
    }
    // This form returns the scores to the callback. The form that takes a leaderboard stores them
    // in the board and returns only success or failure.
    Statics()->s_ScoreLoaderCallback = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_LoadScores(category_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadScores_VornaEngine_SocialPlatforms_SocialLeaderboard_System_Action_1_Boolean(
    Platform* self, Leaderboard* board_, BoolCallback* callback_, const ZentuMethod*)
{
    if (!Verify(self))
    {
        // This comes before the null check of the board, so without a signed-in player even a null
        // board just yields false.
        Answer(callback_, false);
        return;
    }
    Statics()->s_LeaderboardCallback = callback_;
    // The board is dereferenced below for its filter, id and range; a null one raises here, before
    // a request object is made for it.
    Leaderboard* board = zentu::gen::NotNull(board_);
    // The request ties the shell's answer to this board: its SetScores, SetLocalScore, SetMaxRange
    // and SetTitle write into the board it was made with.
    GcBoard* request =
        New_VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_VornaEngine_SocialPlatforms_SocialLeaderboard(board);
    // The static list keeps the request reachable, so the collector does not finalize it while the
    // shell still fills it. It is also where GetLoading searches.
    Call_System_Collections_Generic_List_1_Add_T(Statics()->m_GcBoards, request);
    ManagedArray* filter = board->GetUserFilter();
    // With a filter of, say, two user ids, only id, time scope and filter are sent, and the range
    // and user scope play no part. With none, the range, 1 and 10 by default, goes along with both
    // scopes.
    if (Length(filter) > 0)
        request->Internal_LoadScoresWithUsers(board->id, board->timeScope, filter);
    else
        request->Internal_LoadScores(board->id, board->range.from, board->range.count, board->userScope,
                                     board->timeScope);
}

bool VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_GetLoading_VornaEngine_SocialPlatforms_SocialLeaderboard(
    Platform* self, Leaderboard* board_, const ZentuMethod*)
{
    // Without a signed-in player nothing counts as loading; the check logs the reason.
    if (!Verify(self))
        return false;
    auto* boards = Statics()->m_GcBoards;
    // Read once, which is enough because the loop does not change the list.
    const int32_t count = Call_System_Collections_Generic_List_1_get_Count(boards);
    for (int32_t i = 0; i < count; ++i)
    {
        GcBoard* request = Call_System_Collections_Generic_List_1_get_Item_Int32(boards, i);
        // The board is matched by identity. The search runs in the order the requests were added,
        // and the first one for this board gives the answer.
        if (request->Contains(board_))
            return request->Loading();
    }
    // Reached when no load was requested for this board.
    return false;
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadUsers_StringArray_System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray(
    Platform* self, ManagedArray* userIds_,
    System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray_t* callback_, const ZentuMethod*)
{
    if (!Verify(self))
    {
        // Empty list of profiles on refusal, in line with the other list requests.
        Answer(callback_, NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialUserProfile, 0));
        return;
    }
    Statics()->s_UsersCallback = callback_;
    // The ids are passed on unchecked. The answer arrives in steps: the shell sizes the user
    // cache, fills it, and then TriggerUsersCallbackWrapper hands it over.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_LoadUsers(userIds_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowAchievementsUI(Platform*, const ZentuMethod*)
{
    // Takes no callback and makes no check of the local user; what is shown is left to the engine.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ShowAchievementsUI();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowLeaderboardUI(Platform*, const ZentuMethod*)
{
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ShowLeaderboardUI();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowLeaderboardUI_String_Int32(
    ManagedString* leaderboardID_, int32_t timeScope_, const ZentuMethod*)
{
    // A static entry point: board and time scope go straight to the engine, and no Leaderboard
    // object is needed.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(leaderboardID_,
                                                                                                     timeScope_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ResetAllAchievements_System_Action_1_Boolean(
    BoolCallback* callback_, const ZentuMethod*)
{
    // The method is static and has no platform to verify with, so the request goes out unchecked
    // and the result returns through TriggerResetAchievementCallback.
    Statics()->s_ResetAchievements = callback_;
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ResetAllAchievements();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowDefaultAchievementCompletionBanner_Boolean(
    bool value_, const ZentuMethod*)
{
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_ShowDefaultAchievementBanner(value_);
}

Leaderboard* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_CreateLeaderboard(Platform*, const ZentuMethod*)
{
    // Gives a board with the default id, range and scopes, which the script adjusts before it
    // loads scores.
    return New_VornaEngine_SocialPlatforms_SocialLeaderboard();
}

Achievement* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_CreateAchievement(Platform*, const ZentuMethod*)
{
    // The achievement carries the id "unknown" and 0 percent until the script sets both.
    return New_VornaEngine_SocialPlatforms_SocialAchievement();
}

LocalUser* VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_get_localUser(Platform*, const ZentuMethod*)
{
    auto* statics = Statics();
    // Created on first access and kept in the statics, so later calls return the same object.
    if (statics->m_LocalUser == nullptr)
        statics->m_LocalUser = New_VornaEngine_SocialPlatforms_SocialLocalUser();
    // Refreshes only while the engine is signed in and the id is still "0". After
    // PopulateLocalUser has set a real id, further reads return the stored user without asking for
    // the data again. The user must exist before this test, since its id is read.
    if (VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_Authenticated() &&
        IsDefaultUserID(statics->m_LocalUser->m_ID))
        VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::PopulateLocalUser();
    return statics->m_LocalUser;
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_PopulateLocalUser(const ZentuMethod*)
{
    auto* statics = Statics();
    // AuthenticateCallbackWrapper can arrive before any script read the local user, so the user
    // may have to be made here. Calling get_localUser instead would lead back into this method, as
    // the id is still "0" at this point.
    if (statics->m_LocalUser == nullptr)
        statics->m_LocalUser = New_VornaEngine_SocialPlatforms_SocialLocalUser();
    LocalUser* user = statics->m_LocalUser;
    // The existing object is updated in place, so scripts that already hold the local user see the
    // new values.
    user->SetAuthenticated(VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_Authenticated());
    user->SetUserName(VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_UserName());
    // Replaces the placeholder "0", which ends the refresh in get_localUser.
    user->SetUserID(VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_UserID());
    user->SetUnderage(VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_Underage());
    user->SetImage(VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::Internal_UserImage());
}

// ---- GameCenterPlatform: what the shell calls by name ----

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_AuthenticateCallbackWrapper_Int32(int32_t result_,
                                                                                                 const ZentuMethod*)
{
    // Without a waiting callback nothing is filled in here; the next read of the local user does
    // that instead.
    if (Statics()->s_AuthenticateCallback == nullptr)
        return;
    // Must come before the callback, so that the script finds name, id and authenticated flag
    // ready when it runs.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::PopulateLocalUser();
    // Only the result 1 counts as success; any other number is reported as false.
    Call_System_Action_1_Invoke_T(Statics()->s_AuthenticateCallback, result_ == 1);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SafeClearArray_VornaEngine_SocialPlatforms_SocialUserProfileArrayRef_Int32(
    ManagedArray** array_, int32_t size_, const ZentuMethod*)
{
    // An array of the right size is kept together with its entries, which the following records
    // then overwrite. With 5 slots, size 5 changes nothing, while size 8 brings a new array of 8
    // null slots. The new array is written through the pointer, so the static cache itself is
    // replaced.
    if (*array_ == nullptr || Length(*array_) != size_)
        *array_ = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialUserProfile, size_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SafeSetUserImage_VornaEngine_SocialPlatforms_SocialUserProfileArrayRef_VornaEngine_Texture2D_Int32(
    ManagedArray** array_, VornaEngine::Texture2D* texture_, int32_t number_, const ZentuMethod*)
{
    // A null array or an index outside it is only logged, so one misplaced image does not stop the
    // ones that follow.
    if (!InRange(*array_, number_))
    {
        Log("Failed to set a user image: the index lies outside the user list.");
        Log("The user image is not stored.");
        return;
    }
    // The slot must already hold a profile, so the record for an index has to be stored before its
    // image.
    Slot<Profile>(*array_, number_)->SetImage(texture_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearFriends_Int32(int32_t size_, const ZentuMethod*)
{
    // First step of a friends answer: the size set here is the limit against which the later
    // SetFriends calls are checked.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::SafeClearArray(&Statics()->s_friends, size_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearUsers_Int32(int32_t size_, const ZentuMethod*)
{
    // Same as for the friends, but on the separate user cache, so loading users leaves the friends
    // list alone.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::SafeClearArray(&Statics()->s_users, size_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetFriends_VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_Int32(
    ProfileData data_, int32_t number_, const ZentuMethod*)
{
    // The record is converted to a managed profile at once. Its index must lie within the size
    // given to ClearFriends, otherwise it is logged and dropped.
    data_.AddToArray(&Statics()->s_friends, number_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetUser_VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_Int32(
    ProfileData data_, int32_t number_, const ZentuMethod*)
{
    // Fills one slot of the user cache; the callback is run only by the later trigger call.
    data_.AddToArray(&Statics()->s_users, number_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetFriendImage_VornaEngine_Texture2D_Int32(
    VornaEngine::Texture2D* texture_, int32_t number_, const ZentuMethod*)
{
    // Comes after SetFriends for the same index, because the image is put on the profile stored
    // there.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::SafeSetUserImage(&Statics()->s_friends, texture_,
                                                                                   number_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetUserImage_VornaEngine_Texture2D_Int32(
    VornaEngine::Texture2D* texture_, int32_t number_, const ZentuMethod*)
{
    // Works on the user cache under the same order: first the profile, then its picture.
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::SafeSetUserImage(&Statics()->s_users, texture_,
                                                                                   number_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_TriggerFriendsCallbackWrapper_Int32(int32_t result_,
                                                                                                   const ZentuMethod*)
{
    auto* statics = Statics();
    // The friends are attached to the local user before the callback runs, since the callback
    // receives only a bool and the script reads the list from the user. This happens for any
    // result, not only for success.
    if (statics->s_friends != nullptr)
    {
        // The trigger may arrive before anything asked for the local user, so it is created here
        // if needed.
        if (statics->m_LocalUser == nullptr)
            statics->m_LocalUser = New_VornaEngine_SocialPlatforms_SocialLocalUser();
        statics->m_LocalUser->SetFriends(statics->s_friends);
    }
    AnswerIfSet(statics->s_FriendsCallback, result_ == 1);
}

// The shell ends a friends request without an authenticated player under this name: the script's
// callback learns of it as a failure.
void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_FriendsCallbackWrapper_Int32(int32_t result_,
                                                                                            const ZentuMethod*)
{
    // Leaves the local user and the friends cache as they are; only the callback is run.
    AnswerIfSet(Statics()->s_FriendsCallback, result_ == 1);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_TriggerUsersCallbackWrapper(const ZentuMethod*)
{
    // The script receives the cache array itself and not a copy. There is no result code, so an
    // empty array is the only sign that no user was found.
    AnswerIfSet(Statics()->s_UsersCallback, Statics()->s_users);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearAchievementDescriptions_Int32(int32_t size_,
                                                                                                  const ZentuMethod*)
{
    auto* statics = Statics();
    // Follows the rule of SafeClearArray, which cannot be used here because it creates arrays of
    // profiles. A matching size keeps the old entries until new ones overwrite them.
    if (statics->s_adCache == nullptr || Length(statics->s_adCache) != size_)
        statics->s_adCache =
            NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialAchievementDescription, size_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetAchievementDescription_VornaEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData_Int32(
    DescriptionData data_, int32_t number_, const ZentuMethod*)
{
    // Stricter than the profile records: a missing cache or a bad index raises an exception here,
    // where AddToArray would log and go on.
    ManagedArray* cache = zentu::gen::NotNull(Statics()->s_adCache);
    if (!InRange(cache, number_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    Slot<Description>(cache, number_) = data_.ToAchievementDescription();
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetAchievementDescriptionImage_VornaEngine_Texture2D_Int32(
    VornaEngine::Texture2D* texture_, int32_t number_, const ZentuMethod*)
{
    ManagedArray* cache = Statics()->s_adCache;
    // For an image, unlike for the description itself, a bad index or missing cache is only
    // logged.
    if (!InRange(cache, number_))
    {
        Log("Failed to set an achievement description image: the index lies outside the description list.");
        return;
    }
    // Needs the description to be in its slot already, so SetAchievementDescription comes first
    // for the same index.
    Slot<Description>(cache, number_)->SetImage(texture_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_TriggerAchievementDescriptionCallback(const ZentuMethod*)
{
    auto* statics = Statics();
    // Without a callback or a cache there is nothing to deliver, and the call ends without a log
    // entry.
    if (statics->s_AchievementDescriptionLoaderCallback == nullptr || statics->s_adCache == nullptr)
        return;
    // An empty list is logged but still delivered, so the script's callback runs in that case too.
    if (Length(statics->s_adCache) == 0)
        Log("No achievement descriptions were returned.");
    Call_System_Action_1_Invoke_T(statics->s_AchievementDescriptionLoaderCallback, statics->s_adCache);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_AchievementCallbackWrapper_VornaEngine_SocialPlatforms_GameCenter_GcAchievementDataArray(
    ManagedArray* result_, const ZentuMethod*)
{
    // Tested first, so that no records are converted and nothing is logged when no script is
    // waiting.
    auto* callback = Statics()->s_AchievementLoaderCallback;
    if (callback == nullptr)
        return;
    // A null array from the shell counts as 0 records and leads to an empty result instead of an
    // exception.
    const int32_t count = Length(result_);
    if (count == 0)
        Log("No achievements were returned.");
    // A new array is made for each answer; achievements are not cached as the descriptions are.
    // The source holds structs and the target references, hence the two kinds of slot in the loop.
    ManagedArray* achievements = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialAchievement, count);
    for (int32_t i = 0; i < count; ++i)
        Slot<Achievement>(achievements, i) = ValueSlot<AchievementData>(result_, i).ToAchievement();
    Call_System_Action_1_Invoke_T(callback, achievements);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ProgressCallbackWrapper_Boolean(bool success_,
                                                                                               const ZentuMethod*)
{
    // Passes the flag through as it is; a report made without a callback ends here silently.
    AnswerIfSet(Statics()->s_ProgressCallback, success_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ScoreCallbackWrapper_Boolean(bool success_,
                                                                                            const ZentuMethod*)
{
    // Answers the latest ReportScore, as the slot holds only the callback stored last.
    AnswerIfSet(Statics()->s_ScoreCallback, success_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_TriggerResetAchievementCallback_Boolean(
    bool result_, const ZentuMethod*)
{
    // Counterpart of ResetAllAchievements; the bool is the only information the script gets.
    AnswerIfSet(Statics()->s_ResetAchievements, result_);
}

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LeaderboardCallbackWrapper_Boolean(bool success_,
                                                                                                  const ZentuMethod*)
{
    // Carries success or failure only. The scores themselves reach the board through the
    // GcLeaderboard of the request.
    AnswerIfSet(Statics()->s_LeaderboardCallback, success_);
}

namespace game_center_bodies
{
namespace
{
// Turns the shell's score records into managed scores, in the same order and number. Null records
// give an empty array. Both the score list request and the leaderboard request use it.
ManagedArray* ToScores(ManagedArray* records)
{
    const int32_t count = Length(records);
    ManagedArray* scores = NewArray(zentu::gen::kType_VornaEngine_SocialPlatforms_SocialScore, count);
    // The bound is the length of both arrays, so neither index can run past its end.
    for (int32_t i = 0; i < count; ++i)
        Slot<Score>(scores, i) = ValueSlot<ScoreData>(records, i).ToScore();
    return scores;
}
} // namespace
} // namespace game_center_bodies

void VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ScoreLoaderCallbackWrapper_VornaEngine_SocialPlatforms_GameCenter_GcScoreDataArray(
    ManagedArray* result_, const ZentuMethod*)
{
    // The records are converted only when a callback is set. An empty result is delivered without
    // a log entry, unlike the achievements.
    auto* callback = Statics()->s_ScoreLoaderCallback;
    if (callback != nullptr)
        Call_System_Action_1_Invoke_T(callback, ToScores(result_));
}

// ---- GcLeaderboard ----

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_ctor_VornaEngine_SocialPlatforms_SocialLeaderboard(
    GcBoard* self, Leaderboard* board_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Starts at 0, as the constructor itself asks the engine for nothing; the request is started
    // later by one of the load calls.
    self->m_InternalLeaderboard = 0;
    // Keeps a reference to the script's board and not a copy, so results written through this
    // request appear on the script's own object.
    self->m_GenericLeaderboard = board_;
}

bool VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Contains_VornaEngine_SocialPlatforms_SocialLeaderboard(
    GcBoard* self, Leaderboard* board_, const ZentuMethod*)
{
    // Identity, not equal ids: two boards with the same id are different boards here. GetLoading
    // relies on this to find the request for a board.
    return self->m_GenericLeaderboard == board_;
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_SetScores_VornaEngine_SocialPlatforms_GameCenter_GcScoreDataArray(
    GcBoard* self, ManagedArray* scoreDatas_, const ZentuMethod*)
{
    // The test stands before the conversion, so without a board no score objects are made.
    if (self->m_GenericLeaderboard != nullptr)
        self->m_GenericLeaderboard->SetScores(ToScores(scoreDatas_));
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_SetLocalScore_VornaEngine_SocialPlatforms_GameCenter_GcScoreData(
    GcBoard* self, ScoreData scoreData_, const ZentuMethod*)
{
    // One record, passed by value, is converted to a managed score and replaces the board's
    // placeholder.
    if (self->m_GenericLeaderboard != nullptr)
        self->m_GenericLeaderboard->SetLocalUserScore(scoreData_.ToScore());
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_SetMaxRange_UInt32(GcBoard* self, uint32_t maxRange_,
                                                                             const ZentuMethod*)
{
    // The number is stored on the board only; it does not change the range that the script asked
    // for.
    if (self->m_GenericLeaderboard != nullptr)
        self->m_GenericLeaderboard->SetMaxRange(maxRange_);
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_SetTitle_String(GcBoard* self, ManagedString* title_,
                                                                          const ZentuMethod*)
{
    // Replaces the board's placeholder title "unknown" with the one from the shell.
    if (self->m_GenericLeaderboard != nullptr)
        self->m_GenericLeaderboard->SetTitle(title_);
}

void VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Finalize(GcBoard* self, const ZentuMethod*)
{
    // Hands over Dispose as the release step, so a request whose owner forgot it is still released
    // when it is collected.
    FinalizeAfterRelease(self, [](auto* owner) { owner->Dispose(); });
}
