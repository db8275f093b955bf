// Texts of the game's web-service protocol and of the online menu, shared by the client's bodies. The
// service in tools/game-server uses the same paths, parameter names and reply keys.
#pragma once

#include <cstdint>

#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace game::webclient
{

// Settings: by default the client talks to this machine only; the key is replaced by ConfigureSigningKey.
constexpr const char* kDefaultServer = "http://127.0.0.1:8640";
// The environment setting that names another service address (http or https only).
constexpr const char* kServerSetting = "VORNA_GAME_SERVER";
// 32 characters: the key also deciphers the reward-code replies (AES-256).
constexpr const char* kDefaultSigningKey = "Brenzil-Vorna-Web-Service-5813-K";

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
// The request time, signed with the nonce; it follows the other parameters.
constexpr const char* kStampParam = "&ts=";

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
constexpr const char* kStampField = "ts";

// What each signature is of: the first field of every signed list, so that no request's signature serves
// as another's or as a reply's.
constexpr const char* kSignRegister = "register";
constexpr const char* kSignEntries = "entries";
constexpr const char* kSignClaim = "claim";
constexpr const char* kSignClaimReply = "claim-reply";
constexpr const char* kSignCoupon = "coupon";
constexpr const char* kSignCouponReply = "coupon-reply";
constexpr const char* kSignInvite = "invite";
constexpr const char* kSignInviteReply = "invite-reply";
constexpr const char* kSignPost = "post";
constexpr const char* kSignRewardCode = "rewardcode";
constexpr const char* kSignRewardCodeReply = "rewardcode-reply";

// The most bytes a reply may have: what the largest reply of its kind can need (a few hundred list
// entries, a picture of the panel's size). A longer one is given up as it arrives and never decoded, so no
// reply holds up a frame with its text and parse (the JSON reader takes about 3 ms for 16 KiB and 9 ms for
// 64 KiB of list entries on the build machine, under load).
constexpr int32_t kReplyLimit = 16 * 1024; // registration, settings, claim, coupon, invite, reward code, notice, record
constexpr int32_t kListReplyLimit = 64 * 1024; // the entry list, the top list and the gallery
constexpr int32_t kPictureLimit = 1024 * 1024; // a notice or page picture
// The most pages a gallery builds (one a frame at least), whatever its list holds.
constexpr int32_t kGalleryPageLimit = 64;
constexpr const char* kTooLargePrefix = "Web service reply refused, more bytes than it may have: ";
constexpr const char* kRefusedLinkPrefix = "Web service link refused: not an http or https address of the server";
constexpr const char* kUnverifiedReplyText = "Web service reply refused: its signature does not answer this request.";
constexpr const char* kAppliedBeforeText = "Web service reward already applied: ";

// The preference key of the rewards applied (one key a line, the newest last, at most kAppliedRecordSize).
constexpr const char* kAppliedRecordKey = "online.applied";
constexpr int32_t kAppliedRecordSize = 256;
constexpr const char* kAppliedClaimPrefix = "claim:";
constexpr const char* kAppliedCouponPrefix = "coupon:";
constexpr const char* kAppliedRewardCodePrefix = "rewardcode:";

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
constexpr const char* kUnreadableReplyText = "Web service reply unreadable, the request failed: ";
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
constexpr const char* kMenuScreenName = game::roles::kMenuScreenObject;
constexpr const char* kMenuSceneName = "Menu";
constexpr const char* kUpdateEntryNotice = "RefreshInboxBadge";
constexpr const char* kRebuildServerEntries = "RebuildInbox";
constexpr const char* kShowServerEntries = "OpenInboxPopup";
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
constexpr const char* kRewardKinds[13] = {"gem",     "gold",    "energy",  "timer2",  "ticket", "timer3", "timer1",
                                          "special", "unlockA", "unlockB", "unlockC", "item",   "grant"};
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
constexpr const char* kOnlineGemsKey = "online.gems";
constexpr const char* kRewardKeys[7] = {nullptr,         "online.gold",   "online.energy", "online.timer2",
                                        "online.ticket", "online.timer3", "online.timer1"};
constexpr const char* kUnlockKeys[3] = {"online.unlock_a", "online.unlock_b", "online.unlock_c"};
constexpr const char* kItemNamePrefix = "online.item_";
constexpr const char* kResultTitleText = "Coupon";
constexpr const char* kResultFooterKey = "online.result_footer";
// The result panel's labels (title, message, footer) and the title of a redeemed reward code's result.
constexpr const char* kResultLabels[3] = {"Title", "Message", "Footer"};
constexpr const char* kRewardCodeTitleKey = "online.code_title";
constexpr const char* kInviteTitleKey = "online.invite_title";
constexpr int32_t kGemsPerInvite = 30;

// The menu's buttons: the click sound, the fixed link, the in-app browser, the platform and target-app
// texts of the share bridges, the share dialog's labels, the form's fields and the option panels' children.
using game::kClickSound;
constexpr const char* kFixedLinkText = "http://127.0.0.1:8640/game";
constexpr const char* kBrowserObjectName = "WebPage";
constexpr int32_t kIPhonePlatform = 8;
constexpr const char* kAndroidPlatformText = "android";
constexpr const char* kTargetAppA = "com.social.a";
constexpr const char* kTargetAppB = "com.social.b";
constexpr const char* kShareTitle = "Vorna";
constexpr const char* kShareResultTitles[2] = {"Social A", "Social B"};
constexpr const char* kShareSucceededKey = "online.share_done";
constexpr const char* kShareFailedKey = "online.share_failed";
constexpr const char* kShareDialogLabels[4] = {"Title", "Message", "Confirm", "Cancel"};
constexpr const char* kShareDialogKeys[4] = {"online.share_title", "online.share_message", "online.share_confirm",
                                             "online.share_cancel"};
constexpr const char* kFormInputs[2] = {"InputA", "InputB"};
constexpr const char* kFormInputLabel = "Label";
constexpr const char* kFormPlaceholderKeys[2] = {"online.form_name", "online.form_comment"};
constexpr const char* kFormCaptions[2] = {"Caption", "Hint"};
constexpr const char* kFormCaptionKeys[2] = {"online.form_caption", "online.form_hint"};
constexpr const char* kFormFiller = " ";
constexpr const char* kPostEntryRoutine = "PostEntry";
// The capture an entry posted from the form takes when none was made before: the screen's width.
constexpr int32_t kEntryCaptureType = 3;
constexpr const char* kShareButtonChild = "Button";
constexpr const char* kShareSecondChild = "ShareB";
constexpr const char* kShareSingleChild = "Single";
constexpr const char* kShareHiddenChild = "Extra";

// The notice and the own record: paths, reply members, panel children, log prefixes and texts.
constexpr const char* kNoticePath = "/notice?service=";
constexpr const char* kRecordPath = "/record?service=";
constexpr const char* kNoticePictureKey = "picture";
constexpr const char* kNoticeLinkKey = "link";
constexpr const char* kNoticeIosAppKey = "ios_app";
constexpr const char* kNoticeOtherAppKey = "other_app";
constexpr const char* kRecordRankKey = "rank";
constexpr const char* kNoticePictureChild = "Picture";
constexpr const char* kShareRankChild = "Rank";
constexpr const char* kShareConfirmChild = "Confirm";
constexpr const char* kPreviewPictureChild = "Picture";
constexpr const char* kNoticeLanguagePrefix = "Notice language: ";
constexpr const char* kNoticeReplyPrefix = "Notice reply: ";
constexpr const char* kRecordErrorPrefix = "Own record error: ";
constexpr const char* kRecordReplyPrefix = "Own record reply: ";
constexpr const char* kRecordFailedText = "Your record could not be loaded.";
constexpr const char* kShareRecordKey = "online.share_record";
constexpr const char* kShareRecordJoin = " ";
constexpr const char* kShareOwnRecordRoutine = "ShareOwnRecord";
constexpr const char* kCaptureRoutine = "CaptureScreen";
constexpr const char* kSharingObjectName = "NativeBridge";
constexpr float kNoticeTimeoutSeconds = 10.0f;
constexpr float kNoticePictureTimeoutSeconds = 5.0f;
constexpr float kAppCheckWait = 0.2f;

constexpr float kSignedTimeoutSeconds = 4.0f;

// The top list, the gallery, the entry post and the reward-code request.
constexpr const char* kListPath = "/list?service=";
constexpr const char* kListKeyParam = "&key=";
constexpr const char* kListFormatParam = "&format=json";
constexpr const char* kPostPath = "/post?service=";
constexpr const char* kPostListParam = "&list=";
constexpr const char* kRewardCodePath = "/rewardcode?service=";
constexpr const char* kNameParam = "&name=";
constexpr const char* kListMember = "list";
constexpr const char* kCountMember = "count";
constexpr const char* kEntryNameMember = "name";
constexpr const char* kEntryScoreMember = "score";
constexpr const char* kEntryIdMember = "id";
constexpr const char* kEntryPictureMember = "picture";
constexpr const char* kPictureAddressMember = "url";
constexpr const char* kPayloadMember = "payload";
constexpr const char* kSlotLabelPrefixes[2] = {"LabelA", "LabelB"};
constexpr const char* kPageNameChild = "Name";
constexpr const char* kPageScoreChild = "Score";
constexpr const char* kPagePictureChild = "Picture";
constexpr const char* kPageTagChild = "Tag";
constexpr const char* kTopListRoutine = "RequestTopList";
constexpr const char* kShowTopListRoutine = "ShowTopList";
constexpr const char* kShowGalleryRoutine = "ShowGallery";
constexpr const char* kRewardCodeReplyRoutine = "OnRewardCodeReply";
// The list fetch the refresh gate runs.
constexpr const char* kListFetchRoutine = "RequestTopList";
constexpr const char* kTopListErrorPrefix = "Top list error: ";
constexpr const char* kTopListReplyPrefix = "Top list reply: ";
constexpr const char* kGalleryErrorPrefix = "Gallery error: ";
constexpr const char* kGalleryReplyPrefix = "Gallery reply: ";
constexpr const char* kPostErrorPrefix = "Entry post error: ";
constexpr const char* kPostReplyPrefix = "Entry post reply: ";
constexpr const char* kRewardCodeReplyPrefix = "Reward code reply: ";
constexpr const char* kRewardCodePlainPrefix = "Reward code record: ";
constexpr const char* kPostFailedKey = "online.post_failed";
constexpr const char* kPostDoneKey = "online.post_done";
constexpr const char* kRewardCodeFailedText = "The reward code could not be checked.";
// A top-list row's link: the entry's page on the service, by the list's service id and the entry's id.
constexpr const char* kEntryPagePath = "/page?service=";
constexpr const char* kEntryIdParam = "&id=";
// The ranking's and the gallery's note shown when it has no entry to show.
constexpr const char* kListEmptyChild = "Empty";
// Post form fields (the name and picture fields share their texts with the list and notice members).
constexpr const char* kOwnerField = "owner";
constexpr const char* kCommentField = "comment";
constexpr const char* kKindField = "kind";
constexpr const char* kKindTexts[2] = {"photo", "review"};
constexpr const char* kListKindTexts[3] = {"photos", "reviews", "ratings"};
constexpr const char* kGradeTexts[3] = {"[C] ", "[B] ", "[A] "};
constexpr const char* kTopRatingText = "10/10 ";
constexpr const char* kRatingSeparator = ".";
constexpr const char* kRatingSuffix = "/10 ";
// Reward-code replies: the record's separator, the status texts and their messages.
constexpr char kRecordSeparator = '|';
constexpr const char* kRefusalTexts[2] = {"invalid", "used"};
constexpr const char* kRefusalKeys[2] = {"online.code_invalid", "online.code_used"};
constexpr const char* kGenericFailureKey = "online.code_failed";
constexpr const char* kStatusSeparator = ": ";
constexpr const char* kRefreshMessage = "RefreshAll";
// Player ids that redeem a code on the device without asking the service (testers' accounts).
constexpr const char* kRewardCodeWaitingText = "Reward code: a request still awaits its reply; this one is not sent.";
constexpr const char* kClaimFailedPrefix = "Inbox claim not granted: ";
// The service's answer to a claim of an entry that is no longer this player's to claim (claimed already,
// with another code, or never listed), and the player's text for it.
constexpr const char* kClaimUsedText = "used";
constexpr const char* kClaimUsedKey = "menu.inbox.claimed";
constexpr const char* kClaimUnreadableText = "the reply could not be read";
constexpr const char* kClaimTooLargeText = "the reply was larger than a claim's";
constexpr const char* kClaimWaitingText = "Inbox claim: a request still awaits its reply; this one is not sent.";
constexpr const char* kLocalRedeemIds[2] = {"local-tester", "local-reviewer"};
// Language prefixes of the list keys (numbers 1 to 4) and the key given for a kind that has none.
constexpr const char* kListKeyPrefixes[4] = {"en-", "de-", "ja-", "xx-"};
constexpr const char* kDefaultListKey = "en-photos";
constexpr const char* kMissingListKeyText = "ListKeyTable: no list key for ";

} // namespace game::webclient
