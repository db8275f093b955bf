// The offer-wall kit over the game's own service: transfers, their replies and the events they make.
#include "Platform/OfferWall/OfferWall.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include <nettle/base64.h>
#include <nettle/hmac.h>
#include <nlohmann/json.hpp>

#include "Platform/Http/HttpConnection.h"

namespace
{

// Turns requests to the game's service into HTTP transfers and their replies into queued events.
// Each request becomes a Transfer that Start puts in the kit's table and sends; its connection
// calls back into Finished, which takes it out, checks the JSON and pushes events for NextEvent to
// hand out. Connecting comes first: content asked for meanwhile waits on its placement, and a
// balance asked for before then fails at once. A balance reply starts the claims of the awards it
// lists, and balance and claim replies count only with a signature over the nonce their request
// carried. Showing content needs no transfer and runs on the clock given to Update.
enum class TransferKind
{
    // TakeReply casts its integer to this enum, so the order is part of that method's contract: 0
    // connect, 1 content, 2 balance, 3 claim.
    Connect,
    Content,
    Balance,
    Claim,
};

// What a reply may need at most; a longer one fails its transfer before it is read.
constexpr uint64_t kReplyLimit = 16 * 1024;
constexpr double kIdleSeconds = 10.0;
// The largest amount one award may pay.
constexpr int64_t kLargestAmount = 1000000;
// Reaches the game only as a BalanceFailure text; a claim reply with a wrong signature is counted
// in m_RefusedClaims and makes no event.
constexpr const char* kUnsignedReply = "the service's reply is not signed for this request";
constexpr const char* kUnreadableReply = "the service's reply could not be read";
constexpr const char* kNotConnected = "the offer wall is not connected";

// Percent-encodes a query or form value byte by byte: letters, digits and - _ . ~ stay, so "a b"
// becomes "a%20b". The loop variable is unsigned because a negative char would index kHex out of
// range; byte 0xC3 gives "%C3", its high four bits first.
std::string Escaped(const std::string& text)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
            c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Joins name=value pairs with "&" in the order given. Values are escaped but names are not, so a
// name must be plain text that needs no escaping.
std::string Query(const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string out;
    for (const auto& [name, value] : values)
        out += (out.empty() ? "" : "&") + name + "=" + Escaped(value);
    return out;
}

// Equal texts, compared without an early end.
bool SameSignature(const std::string& a, const std::string& b)
{
    // Different lengths do end early; this tells only the length, which is the same for every
    // signature SignFields makes.
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all the bytes, so one mismatch anywhere leaves it non-zero
    // and the loop's length does not depend on where the mismatch is.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A member's text: a JSON string, else empty with `ok` cleared.
std::string MemberText(const nlohmann::json& reply, const char* name, bool& ok)
{
    // `ok` is cleared on failure but never set, so a caller can pass one flag through several
    // reads and test it once at the end.
    const auto found = reply.find(name);
    if (found == reply.end() || !found->is_string())
    {
        ok = false;
        return std::string();
    }
    return found->get<std::string>();
}

// A decimal amount from 0 to the largest an award pays.
bool ParseAmount(const std::string& text, int32_t& amount)
{
    // Seven characters hold the largest amount, 1000000, and keep the sum far from overflow.
    // Leading zeros pass, so "0000005" reads as 5; a sign, a space or a decimal point does not.
    if (text.empty() || text.size() > 7)
        return false;
    int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // Still needed after the length test: "1000001" has seven digits too. `amount` is written only
    // once everything has passed.
    if (value > kLargestAmount)
        return false;
    amount = static_cast<int32_t>(value);
    return true;
}

} // namespace

// One request under way and what its reply must be matched against. The kit's table owns it and it
// owns its connection; the callbacks gather the status and body, then hand both to Finished.
struct OfferWallKit::Transfer : HostHttpConnectionDelegate
{
    OfferWallKit* kit = nullptr;
    TransferKind kind = TransferKind::Connect;
    int placement = 0;
    // Set by Start for balance and claim transfers; the reply's signature must cover this same
    // value, which ties the reply to this one request.
    std::string nonce;
    std::string award;
    // Stays 0 when the connection ends before any response arrives.
    int status = 0;
    std::string body;
    std::unique_ptr<HostHttpConnection> connection;

    void HttpDidReceiveResponse(HostHttpConnection&, const HostHttpResponse& response) override { status = response.status; }
    void HttpDidReceiveData(HostHttpConnection&, const uint8_t* bytes, size_t length) override
    {
        // The body may come in several pieces, so it is gathered here and parsed only in Finished.
        body.append(reinterpret_cast<const char*>(bytes), length);
    }
    // Either end may destroy this transfer: nothing of it is touched after the kit's call.
    void HttpDidFail(HostHttpConnection&, const std::string& description) override { kit->Finished(*this, status, body, description); }
    void HttpDidFinish(HostHttpConnection&) override { kit->Finished(*this, status, body, std::string()); }
};

OfferWallKit& OfferWallKit::Shared()
{
    static OfferWallKit kit;
    return kit;
}

// Two draws fill the low and the high 32 bits of the generator's state.
OfferWallKit::OfferWallKit() : m_NonceState(std::random_device{}() | (static_cast<uint64_t>(std::random_device{}()) << 32)) {}

// Defined here because destroying the transfer table needs the complete Transfer type, which the
// header only declares.
OfferWallKit::~OfferWallKit() = default;

// The settings and the nonce generator's state are kept, so Configure need not be called again and
// the nonce sequence goes on instead of starting over.
void OfferWallKit::Reset()
{
    m_Transfers.clear();
    m_Connected = false;
    m_Connecting = false;
    m_Placements.clear();
    m_Shown = 0;
    m_Now = 0;
    m_ShownUntil = -1;
    m_Events.clear();
    m_Claimed.clear();
    m_Unanswered.clear();
    m_RefusedClaims = 0;
}

// Signatures are computed from these settings both when a request is sent and when its reply is
// checked. Changing the player or the key while a balance or claim is under way makes its reply
// fail the check.
void OfferWallKit::Configure(const OfferWallSettings& settings) { m_Settings = settings; }

void OfferWallKit::Push(OfferWallEventKind kind, int placement, std::string text, int32_t amount, std::string award)
{
    OfferWallEvent event;
    event.kind = kind;
    event.placement = placement;
    event.text = std::move(text);
    event.amount = amount;
    event.award = std::move(award);
    m_Events.push_back(std::move(event));
}

bool OfferWallKit::NextEvent(OfferWallEvent& event)
{
    if (m_Events.empty())
        return false;
    event = std::move(m_Events.front());
    m_Events.pop_front();
    return true;
}

int OfferWallKit::PendingTransfers() const { return static_cast<int>(m_Transfers.size()); }

OfferWallKit::Placement* OfferWallKit::Find(int placement)
{
    // Handles start at 1, so handle 1 is element 0, and 0 can mean "none". The pointer holds only
    // until CreatePlacement grows the vector or Reset clears it.
    return placement >= 1 && placement <= static_cast<int>(m_Placements.size()) ? &m_Placements[placement - 1] : nullptr;
}

const OfferWallKit::Placement* OfferWallKit::Find(int placement) const
{
    return placement >= 1 && placement <= static_cast<int>(m_Placements.size()) ? &m_Placements[placement - 1] : nullptr;
}

// HMAC-SHA256 over the fields, returned as base64 text. The service must build the same message
// from the same fields in the same order.
std::string OfferWallKit::SignFields(const std::vector<std::string>& fields) const
{
    std::string message;
    // The length before each field keeps the boundaries in the signed message: {"ab", "c"} gives
    // "2:ab1:c" and {"a", "bc"} gives "1:a2:bc", where plain joining would make both "abc".
    for (const std::string& field : fields)
        message += std::to_string(field.size()) + ":" + field;
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, m_Settings.key.size(), reinterpret_cast<const uint8_t*>(m_Settings.key.data()));
    hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    char text[BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE) + 1] = {};
    base64_encode_raw(text, SHA256_DIGEST_SIZE, digest);
    // The raw encoder writes no terminating zero, so the length is given: 32 digest bytes make 44
    // characters.
    return std::string(text, BASE64_ENCODE_RAW_LENGTH(SHA256_DIGEST_SIZE));
}

// Sixteen decimal digits from the kit's own generator (splitmix64), seeded from the system's entropy.
std::string OfferWallKit::MakeNonce()
{
    uint64_t z = (m_NonceState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder has at most 16 digits; shorter ones get leading zeros, so 42 becomes
    // "0000000000000042".
    std::string digits = std::to_string(z % 10000000000000000ull);
    return std::string(16 - digits.size(), '0') + digits;
}

// Builds the request for the transfer's kind and sends it. The caller must have set the kind, and
// the placement for content or the award for a claim; the nonce is made here.
void OfferWallKit::Start(std::unique_ptr<Transfer> transfer)
{
    HostHttpRequest request;
    request.idleTimeoutSeconds = kIdleSeconds;
    request.maxBodyBytes = kReplyLimit;
    request.maxRedirects = 0;
    const std::string base = m_Settings.server;
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    switch (transfer->kind)
    {
    case TransferKind::Connect:
        request.url = base + "/offerwall/connect?" + Query({{"player", m_Settings.player}});
        break;
    case TransferKind::Content:
        request.url = base + "/offerwall/content?" +
                      Query({{"placement", m_Placements[transfer->placement - 1].name}, {"player", m_Settings.player}});
        break;
    case TransferKind::Balance:
        transfer->nonce = MakeNonce();
        request.url = base + "/offerwall/balance?" +
                      Query({{"player", m_Settings.player},
                             {"nonce", transfer->nonce},
                             {"ts", stamp},
                             {"sig", SignFields({"offerwall-balance", m_Settings.player, transfer->nonce, stamp})}});
        break;
    case TransferKind::Claim:
    {
        transfer->nonce = MakeNonce();
        const std::string form = Query({{"player", m_Settings.player},
                                        {"award", transfer->award},
                                        {"nonce", transfer->nonce},
                                        {"ts", stamp},
                                        {"sig", SignFields({"offerwall-claim", m_Settings.player, transfer->award,
                                                            transfer->nonce, stamp})}});
        request.method = "POST";
        request.url = base + "/offerwall/claim";
        request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        request.body.assign(form.begin(), form.end());
        break;
    }
    }
    transfer->kit = this;
    Transfer* raw = transfer.get();
    // In the table before the connection starts, because Finished ignores a transfer it cannot
    // find there. The raw pointer stays good after the move, since the vector holds pointers and
    // not the transfers themselves.
    m_Transfers.push_back(std::move(transfer));
    raw->connection = HostHttpConnection::Start(request, raw);
}

void OfferWallKit::Connect()
{
    if (m_Connected)
    {
        Push(OfferWallEventKind::ConnectSuccess);
        return;
    }
    // A second call while connecting starts nothing and makes no event of its own; the one reply
    // answers both.
    if (m_Connecting)
        return;
    m_Connecting = true;
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = TransferKind::Connect;
    Start(std::move(transfer));
}

int OfferWallKit::CreatePlacement(const std::string& name)
{
    Placement placement;
    placement.name = name;
    m_Placements.push_back(placement);
    return static_cast<int>(m_Placements.size());
}

std::string OfferWallKit::PlacementName(int placement) const
{
    const Placement* found = Find(placement);
    return found != nullptr ? found->name : std::string();
}

void OfferWallKit::RequestContent(int placement)
{
    Placement* found = Find(placement);
    if (found == nullptr)
        return;
    if (!m_Connected && !m_Connecting)
    {
        Push(OfferWallEventKind::RequestFailure, placement, kNotConnected);
        return;
    }
    // One request per placement at a time: a repeat is dropped without an event, and the flag is
    // cleared when the reply or the failed connection is handled.
    if (found->requesting)
        return;
    found->requesting = true;
    // Asked while the connection is being made: sent once it is (or failed with it).
    if (!m_Connected)
    {
        found->waiting = true;
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = TransferKind::Content;
    transfer->placement = placement;
    Start(std::move(transfer));
}

bool OfferWallKit::IsContentAvailable(int placement) const
{
    const Placement* found = Find(placement);
    return found != nullptr && found->available;
}

bool OfferWallKit::IsContentReady(int placement) const
{
    const Placement* found = Find(placement);
    return found != nullptr && found->ready;
}

// Nothing happens for an unknown handle or while other content is on show. Content that is not
// ready is reported only for a placement whose last good reply was a video.
void OfferWallKit::ShowContent(int placement)
{
    Placement* found = Find(placement);
    if (found == nullptr || m_Shown != 0)
        return;
    if (!found->available || !found->ready)
    {
        if (found->video)
            Push(OfferWallEventKind::VideoError, 0, "the video is not ready");
        return;
    }
    found->ready = false;
    m_Shown = placement;
    // The end is counted from the last Update: at 12.5 with 30 seconds to run it is 42.5. -1 means
    // no end by itself, so only CloseContent ends it.
    m_ShownUntil = found->seconds > 0 ? m_Now + found->seconds : -1;
    Push(OfferWallEventKind::ContentShow, placement);
    if (found->video)
        Push(OfferWallEventKind::VideoStart);
}

// Shared end for Update (complete) and CloseContent (not complete). The shown state is cleared
// first, then a video's outcome is pushed before ContentDismiss; an offer wall gets only the
// dismissal.
void OfferWallKit::EndShown(bool complete)
{
    const int placement = m_Shown;
    Placement* found = Find(placement);
    if (found != nullptr)
        found->available = false;
    m_Shown = 0;
    m_ShownUntil = -1;
    if (found != nullptr && found->video)
    {
        if (complete)
            Push(OfferWallEventKind::VideoComplete);
        else
            Push(OfferWallEventKind::VideoError, 0, "the video was closed before its end");
    }
    Push(OfferWallEventKind::ContentDismiss, placement);
}

void OfferWallKit::CloseContent()
{
    if (m_Shown != 0)
        EndShown(false);
}

void OfferWallKit::Update(double now)
{
    m_Now = now;
    if (m_Shown != 0 && m_ShownUntil >= 0 && now >= m_ShownUntil)
        EndShown(true);
}

void OfferWallKit::RequestBalance()
{
    // Unlike a content request, a balance asked for while still connecting is not kept for later
    // but fails at once.
    if (!m_Connected)
    {
        Push(OfferWallEventKind::BalanceFailure, 0, kNotConnected);
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = TransferKind::Balance;
    Start(std::move(transfer));
}

void OfferWallKit::TakeReply(int kind, int status, const std::string& body)
{
    if (kind < 0 || kind > 3)
        return;
    // The content case indexes the placement table with handle 1, so there must be at least one
    // entry.
    if (m_Placements.empty())
        CreatePlacement("placement");
    auto transfer = std::make_unique<Transfer>();
    transfer->kit = this;
    transfer->kind = static_cast<TransferKind>(kind);
    transfer->placement = 1;
    transfer->nonce = "0";
    transfer->award = "award-1";
    Transfer* raw = transfer.get();
    // Finished works only on transfers in the table, so this one is entered like a real one,
    // though it has no connection.
    m_Transfers.push_back(std::move(transfer));
    Finished(*raw, status, body, std::string());
}

// Handles the end of every transfer. `failure` stays empty as long as the reply is good; each kind
// then adds its own checks and turns the outcome into events, new transfers or both.
void OfferWallKit::Finished(Transfer& transfer, int status, const std::string& body, const std::string& error)
{
    // The transfer is taken out of the table first; it goes when this call ends.
    std::unique_ptr<Transfer> owned;
    for (auto it = m_Transfers.begin(); it != m_Transfers.end(); ++it)
        if (it->get() == &transfer)
        {
            owned = std::move(*it);
            m_Transfers.erase(it);
            break;
        }
    // `owned` must live to the end of the call: `body` is usually the transfer's own member, and
    // the cases below still read its placement, award and nonce.
    if (owned == nullptr)
        return;

    std::string failure = error;
    nlohmann::json reply;
    if (failure.empty())
    {
        // With exceptions off, a damaged body gives a discarded value instead of throwing. The
        // status is tested first, so a refusal with an unreadable body is reported as a refusal.
        reply = nlohmann::json::parse(body, nullptr, false);
        if (status != 200)
            failure = "the service refused the request (status " + std::to_string(status) + ")";
        else if (reply.is_discarded() || !reply.is_object())
            failure = kUnreadableReply;
    }
    bool ok = failure.empty();
    const std::string replyStatus = ok ? MemberText(reply, "status", ok) : std::string();
    // A claim answered with another status is left out here: it is a readable answer, so the claim
    // case counts it as refused and does not keep the award for another try.
    if (ok && replyStatus != "ok" && owned->kind != TransferKind::Claim)
        failure = "the service answered " + replyStatus.substr(0, 40);
    if (!ok && failure.empty())
        failure = kUnreadableReply;

    switch (owned->kind)
    {
    case TransferKind::Connect:
        m_Connecting = false;
        // After a failure both flags are false, so Connect can be called again.
        m_Connected = failure.empty();
        Push(failure.empty() ? OfferWallEventKind::ConnectSuccess : OfferWallEventKind::ConnectFailure, 0, failure);
        // Settles the content requests that waited for the connection, after the connect event:
        // each is sent now or fails with it. The handle is the index plus one.
        for (size_t i = 0; i < m_Placements.size(); ++i)
        {
            Placement& waiting = m_Placements[i];
            if (!waiting.waiting)
                continue;
            waiting.waiting = false;
            if (!m_Connected)
            {
                waiting.requesting = false;
                Push(OfferWallEventKind::RequestFailure, static_cast<int>(i + 1), kNotConnected);
                continue;
            }
            auto content = std::make_unique<Transfer>();
            content->kind = TransferKind::Content;
            content->placement = static_cast<int>(i + 1);
            Start(std::move(content));
        }
        break;
    case TransferKind::Content:
    {
        Placement& placement = m_Placements[owned->placement - 1];
        placement.requesting = false;
        bool read = failure.empty();
        const auto available = read ? reply.find("available") : reply.end();
        const auto seconds = read ? reply.find("seconds") : reply.end();
        bool kindOk = read;
        const std::string kind = read ? MemberText(reply, "kind", kindOk) : std::string();
        // Written as a negated range, so any value that does not compare inside 0 to 600 is
        // refused. All members are checked before the placement changes, so a bad reply leaves its
        // earlier content as it was.
        if (read && (available == reply.end() || !available->is_boolean() || seconds == reply.end() || !seconds->is_number() ||
                     !kindOk || !(seconds->get<double>() >= 0 && seconds->get<double>() <= 600)))
            failure = kUnreadableReply;
        if (!failure.empty())
        {
            Push(OfferWallEventKind::RequestFailure, owned->placement, failure);
            break;
        }
        placement.available = available->get<bool>();
        placement.ready = placement.available;
        placement.video = kind == "video";
        placement.seconds = seconds->get<double>();
        // A video must end by itself, and 0 seconds would mean no end in ShowContent, so it gets
        // one second.
        if (placement.video && placement.seconds <= 0)
            placement.seconds = 1;
        Push(OfferWallEventKind::RequestSuccess, owned->placement);
        if (placement.available)
            Push(OfferWallEventKind::ContentReady, owned->placement);
        break;
    }
    case TransferKind::Balance:
    {
        bool read = failure.empty();
        // `read` is both the condition and the flag: after the first missing member the later
        // reads are skipped, and one test below covers them all.
        const std::string currency = read ? MemberText(reply, "currency", read) : std::string();
        const std::string balanceText = read ? MemberText(reply, "balance", read) : std::string();
        const std::string signature = read ? MemberText(reply, "sig", read) : std::string();
        const auto awards = read ? reply.find("awards") : reply.end();
        std::vector<std::string> ids;
        std::string joined;
        if (read && awards != reply.end() && awards->is_array() && awards->size() <= 64)
        {
            for (const auto& award : *awards)
            {
                if (!award.is_string() || award.get<std::string>().empty() || award.get<std::string>().size() > 64)
                {
                    read = false;
                    break;
                }
                ids.push_back(award.get<std::string>());
                // The signature covers the ids as one text in the order listed: "a1" and "a2" are
                // signed as "a1,a2", and an empty list as an empty field.
                joined += (joined.empty() ? "" : ",") + ids.back();
            }
        }
        else
            read = false;
        int32_t balance = 0;
        // The balance goes through the same parser as an award, so it too must lie between 0 and
        // 1000000.
        if (failure.empty() && (!read || !ParseAmount(balanceText, balance)))
            failure = kUnreadableReply;
        // Checked before any event or claim, so an unsigned list of awards starts nothing. The
        // player and nonce come from this side, not from the reply, so a reply made for another
        // request does not match.
        if (failure.empty() &&
            !SameSignature(signature, SignFields({"offerwall-balance-reply", m_Settings.player, currency, balanceText, joined,
                                                  owned->nonce})))
            failure = kUnsignedReply;
        if (!failure.empty())
        {
            Push(OfferWallEventKind::BalanceFailure, 0, failure);
            break;
        }
        Push(OfferWallEventKind::BalanceResponse, 0, currency, balance);
        // The awards listed for the first time, then those whose claim was never answered (no longer listed:
        // the service handed them out), claimed again.
        std::vector<std::string> toClaim = ids;
        toClaim.insert(toClaim.end(), m_Unanswered.begin(), m_Unanswered.end());
        m_Unanswered.clear();
        for (const std::string& id : toClaim)
        {
            // Marked before the claim is sent, so an id listed twice, also found among the
            // unanswered, or listed again while its claim is under way goes out once.
            if (!m_Claimed.insert(id).second)
                continue;
            auto claim = std::make_unique<Transfer>();
            claim->kind = TransferKind::Claim;
            claim->award = id;
            Start(std::move(claim));
        }
        break;
    }
    case TransferKind::Claim:
    {
        // Only a signed "ok" for this claim's award and nonce pays; anything else pays nothing.
        if (!failure.empty())
        {
            // No answer to read: the award may be claimed again (the service answers its player again).
            m_Claimed.erase(owned->award);
            m_Unanswered.insert(owned->award);
        }
        bool read = failure.empty();
        const std::string award = read ? MemberText(reply, "award", read) : std::string();
        const std::string currency = read ? MemberText(reply, "currency", read) : std::string();
        const std::string amountText = read ? MemberText(reply, "amount", read) : std::string();
        const std::string signature = read ? MemberText(reply, "sig", read) : std::string();
        int32_t amount = 0;
        // A readable reply that fails here leaves the award in m_Claimed, so later balances do not
        // claim it again. Failed transfers come through here as well and are counted too.
        if (!read || replyStatus != "ok" || award != owned->award || !ParseAmount(amountText, amount) ||
            !SameSignature(signature, SignFields({"offerwall-claim-reply", m_Settings.player, award, currency, amountText,
                                                  replyStatus, owned->nonce})))
        {
            ++m_RefusedClaims;
            break;
        }
        Push(OfferWallEventKind::EarnedCurrency, 0, currency, amount, award);
        break;
    }
    }
}
