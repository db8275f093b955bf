// Texts of the game's web-service protocol and of the online menu, shared by the client's bodies. The
// service in tools/game-server uses the same paths, parameter names and reply keys.
#pragma once

#include <cstdint>

namespace game::webclient
{

// Settings: by default the client talks to this machine only; the key is replaced by ConfigureSigningKey.
constexpr const char* kDefaultServer = "http://127.0.0.1:8640";
constexpr const char* kDefaultSigningKey = "Brenzil.Vorna.Web.5813";

// Per-language service texts and list-key pairs (set k+1 of the language sets).
constexpr const char* kServiceIds[4] = {"vorna-en", "vorna-de", "vorna-ja", "vorna-xx"};
constexpr const char* kServicePairs[8] = {"top-en", "gallery-en", "top-de", "gallery-de",
                                          "top-ja", "gallery-ja", "top-xx", "gallery-xx"};
// Languages in the order the language code and the language sets test them; the sixth code is the default.
constexpr const char* kLanguageNames[5] = {"English", "German", "Japanese", "Korean", "French"};
constexpr const char* kLanguageCodes[6] = {"en", "de", "ja", "ko", "fr", "xx"};
constexpr const char* kSetLanguageCodes[4] = {"en", "de", "ja", "xx"};

constexpr const char* kPlatformText = "ios";
// On this platform text the server switch is always on.
constexpr const char* kThirdPlatformText = "web";

// Request paths and parameters (each value follows its "name=" part).
constexpr const char* kRegisterPath = "/register?service=";
constexpr const char* kEntriesPath = "/entries?service=";
constexpr const char* kConfigPath = "/config?service=";
constexpr const char* kInvitePath = "/invite?service=";
constexpr const char* kClaimPath = "/claim";
constexpr const char* kCouponPath = "/coupon";
constexpr const char* kDevicePath = "/device";
constexpr const char* kPlayerParam = "&player=";
constexpr const char* kPlatformParam = "&platform=";
constexpr const char* kClientParam = "&client=";
constexpr const char* kCodeParam = "&code=";
constexpr const char* kLanguageParam = "&lang=";
constexpr const char* kNonceParam = "&nonce=";
constexpr const char* kSignatureParam = "&sig=";

// Form fields.
constexpr const char* kServiceField = "service";
constexpr const char* kCodeField = "code";
constexpr const char* kEntryField = "entry";
constexpr const char* kPlayerField = "player";
constexpr const char* kNonceField = "nonce";
constexpr const char* kSignatureField = "sig";
constexpr const char* kCouponField = "coupon";
constexpr const char* kPlatformField = "platform";
constexpr const char* kLanguageField = "lang";
constexpr const char* kDeviceField = "device";

// Reply keys.
constexpr const char* kCodeKey = "code";
constexpr const char* kNumberKey = "number";
constexpr const char* kEntryKeys[6] = {"id", "title", "reward", "quantity", "lifetime", "note"};
constexpr const char* kResultKey = "result";
constexpr const char* kRewardKey = "reward";
constexpr const char* kExtraKey = "extra";
constexpr const char* kSignatureKey = "sig";
constexpr const char* kSuccessText = "ok";
constexpr const char* kSwitchKey = "switch";
constexpr const char* kShowKey = "show";
constexpr const char* kAdsKey = "ads";
constexpr const char* kNetworkKeys[2] = {"a", "b"};
constexpr const char* kEnabledKey = "enabled";
constexpr const char* kValueKey = "value";
constexpr const char* kChanceKey = "chance";
constexpr const char* kCouponKey = "coupon";
constexpr const char* kInviteListKey = "invites";

// Log prefixes.
constexpr const char* kErrorPrefix = "Web service error: ";
constexpr const char* kReplyPrefix = "Web service reply: ";
constexpr const char* kSwitchLog = "Server switch: ";
constexpr const char* kShowLog = "Server show flag: ";
constexpr const char* kNetworkLogs[2][2] = {{"Ad network A enabled: ", "Ad network A value: "},
                                            {"Ad network B enabled: ", "Ad network B value: "}};
constexpr const char* kChanceLogs[2] = {"Chance enabled: ", "Chance value: "};
constexpr const char* kCouponLog = "Automatic coupon: ";

// Scene objects and messages.
constexpr const char* kMessageBoxName = "MessageBox";
constexpr const char* kShowMessageMessage = "ShowMessage";
constexpr const char* kPanelRootName = "OnlineMenu";
constexpr const char* kBusyChild = "Busy";
constexpr const char* kListChild = "List";
constexpr const char* kListFrameChild = "ListFrame";
constexpr const char* kResultChild = "Result";
constexpr const char* kNoticeChild = "Notice";
constexpr const char* kShareChild = "Share";
constexpr const char* kFormChild = "Form";
constexpr const char* kPageTemplateChild = "Page";
constexpr const char* kMarkPrefixes[2] = {"MarkA", "MarkB"};
constexpr const char* kOptionChildren[2] = {"OptionA", "OptionB"};
constexpr const char* kShowOnStartChild = "Banner";
// The option list entry that makes the share options available.
constexpr const char* kOptionText = "share";
constexpr const char* kMenuScreenName = "MenuScreen";
constexpr const char* kMenuSceneName = "Menu";
constexpr const char* kUpdateEntryNotice = "UpdateEntryNotice";
constexpr const char* kRebuildServerEntries = "RebuildServerEntries";
constexpr const char* kShowServerEntries = "ShowServerEntries";
constexpr const char* kStartupMenuMessage = "OnOnlineStartup";

// Operations the sequences start by name.
constexpr const char* kRegistrationRoutine = "RequestRegistration";
constexpr const char* kEntryListRoutine = "RequestEntryList";
constexpr const char* kRegistrationGateRoutine = "RegistrationGate";
constexpr const char* kEntryListGateRoutine = "EntryListGate";
constexpr const char* kServerConfigRoutine = "RequestServerConfig";
constexpr const char* kCouponRoutine = "RedeemCoupon";
constexpr const char* kSecondRoutine = "EntryListGate";
constexpr const char* kThirdRoutine = "RequestInviteReward";
constexpr const char* kChanceRoutine = "RequestInviteReward";
constexpr const char* kRefreshSequenceRoutine = "RefreshSequence";
constexpr const char* kFinishClaimRoutine = "FinishClaim";

// Localized keys and fixed texts.
constexpr const char* kNoConnectionKey = "online.no_connection";
constexpr const char* kListNoConnectionText = "No connection to the game server.";

// Reward codes: the kinds in number order, the menu screen's messages and the texts of the messages.
constexpr char kRewardSeparator = '_';
constexpr const char* kRewardKinds[13] = {"gem", "gold", "energy", "timer2", "ticket", "timer3", "timer1",
                                          "special", "unlockA", "unlockB", "unlockC", "item", "grant"};
constexpr const char* kRewardPreMessage = "OnServerReward";
constexpr const char* kGemsMessage = "RefreshGems";
constexpr const char* kGoldMessage = "RefreshGold";
constexpr const char* kEnergyMessage = "RefreshEnergy";
constexpr const char* kSpecialMessage = "OnSpecialGrant";
constexpr const char* kUnlockMessage = "OnUnlock";
constexpr const char* kItemMessage = "OnItemGrant";
constexpr const char* kGrantMessage = "OnServerGrant";
constexpr const char* kUnlockValues[3] = {"unlock.a", "unlock.b", "unlock.c"};
constexpr const char* kSpecialTexts[3] = {"special.13", "special.8", "special.3"}; // amounts 13, 8, 3
constexpr const char* kRewardTextSeparator = " x";
constexpr const char* kItemTextSeparator = " +";
constexpr const char* kUnlockPrefix = "Unlocked: ";
constexpr const char* kSpecialCouponText = "A special reward is yours.";
constexpr const char* kGrantCouponText = "A reward was granted.";
constexpr const char* kGemsKey = "online.gems";
constexpr const char* kRewardKeys[7] = {nullptr, "online.gold", "online.energy", "online.timer2",
                                        "online.ticket", "online.timer3", "online.timer1"};
constexpr const char* kUnlockKeys[3] = {"online.unlock_a", "online.unlock_b", "online.unlock_c"};
constexpr const char* kItemNamePrefix = "online.item_";
constexpr const char* kResultTitleText = "Coupon";
constexpr const char* kResultFooterKey = "online.result_footer";
constexpr const char* kInviteTitleKey = "online.invite_title";
constexpr int32_t kGemsPerInvite = 30;

constexpr float kSignedTimeoutSeconds = 4.0f;

} // namespace game::webclient
