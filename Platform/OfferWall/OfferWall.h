// The offer-wall and video kit: in place of a vendor's SDK, a client of the game's own service. It
// connects, keeps content placements by name, requests and shows their content (an offer wall or a video),
// asks for the player's currency balance and claims the awards the balance lists. What the service answers
// becomes events, taken one at a time with NextEvent. An award becomes an earned-currency event only when
// the service's claim reply carries its signature over the claim's nonce; a nonce answers one reply.
// Main thread only (the HTTP transfers are polled there).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

enum class OfferWallEventKind
{
    None = 0,
    ConnectSuccess,
    ConnectFailure,
    BalanceResponse,
    BalanceFailure,
    EarnedCurrency,
    VideoStart,
    VideoError,
    VideoComplete,
    RequestSuccess,
    RequestFailure,
    ContentReady,
    ContentShow,
    ContentDismiss,
};

struct OfferWallEvent
{
    OfferWallEventKind kind = OfferWallEventKind::None;
    // The placement's handle (placement events), else 0.
    int placement = 0;
    // An error text, or the currency's name (balance and earned currency).
    std::string text;
    // The balance or the earned amount.
    int32_t amount = 0;
    // The award an earned-currency event pays.
    std::string award;
};

struct OfferWallSettings
{
    // The service's address ("http://host:port"), the player's id and the signing key (never logged).
    std::string server = "http://127.0.0.1:8640";
    std::string player;
    std::string key;
};

class OfferWallKit
{
public:
    static OfferWallKit& Shared();
    OfferWallKit();
    ~OfferWallKit();
    OfferWallKit(const OfferWallKit&) = delete;
    OfferWallKit& operator=(const OfferWallKit&) = delete;

    // Forgets every placement, transfer, award and event (a new process's state).
    void Reset();
    void Configure(const OfferWallSettings& settings);

    // Answered by ConnectSuccess or ConnectFailure; connecting again while connected answers at once.
    void Connect();
    bool IsConnected() const { return m_Connected; }

    // A placement's handle (1, 2, ...); the same name gives a new placement.
    int CreatePlacement(const std::string& name);
    // The placement's name; empty for an unknown handle.
    std::string PlacementName(int placement) const;
    // Answered by RequestSuccess (then ContentReady when there is content) or RequestFailure; asked while
    // connecting, it is sent once connected.
    void RequestContent(int placement);
    // Shows available, ready content: ContentShow (and VideoStart for a video). A video ends by itself
    // after its seconds (VideoComplete, ContentDismiss); an offer wall when closed (CloseContent) or after
    // its seconds when the service gives any. Shown content is no longer ready; once dismissed it is gone.
    void ShowContent(int placement);
    bool IsContentAvailable(int placement) const;
    bool IsContentReady(int placement) const;
    // The placement on show, 0 when none.
    int ShownPlacement() const { return m_Shown; }
    // The player closes what is on show: ContentDismiss (a video closed early: VideoError first).
    void CloseContent();

    // Answered by BalanceResponse (the balance) or BalanceFailure; each award the balance lists is then
    // claimed once and, confirmed, answered by EarnedCurrency.
    void RequestBalance();

    // The kit's clock: shown content that ends by itself ends once `now` reaches its end (seconds).
    void Update(double now);
    // The next event, oldest first; false when none is waiting.
    bool NextEvent(OfferWallEvent& event);
    // Transfers not yet answered.
    int PendingTransfers() const;
    // Hands the kit a reply as if a transfer of that kind (0 connect, 1 content of placement 1, 2 balance, 3
    // claim of the award "award-1" with the nonce "0") had ended with that status and body (the reply fuzz
    // target); a balance's claims go out as any would.
    void TakeReply(int kind, int status, const std::string& body);
    // Claim replies that paid nothing: refused by the service, unsigned, or not this claim's.
    int RefusedClaims() const { return m_RefusedClaims; }

    struct Transfer;

private:
    struct Placement
    {
        std::string name;
        bool requesting = false;
        // Asked for while connecting.
        bool waiting = false;
        bool available = false;
        bool ready = false;
        bool video = false;
        double seconds = 0;
    };
    void Start(std::unique_ptr<Transfer> transfer);
    void Finished(Transfer& transfer, int status, const std::string& body, const std::string& error);
    void Push(OfferWallEventKind kind, int placement = 0, std::string text = std::string(), int32_t amount = 0,
              std::string award = std::string());
    void EndShown(bool complete);
    Placement* Find(int placement);
    const Placement* Find(int placement) const;
    std::string SignFields(const std::vector<std::string>& fields) const;
    std::string MakeNonce();

    OfferWallSettings m_Settings;
    bool m_Connected = false;
    bool m_Connecting = false;
    std::vector<Placement> m_Placements;
    int m_Shown = 0;
    double m_Now = 0;
    double m_ShownUntil = -1;
    std::deque<OfferWallEvent> m_Events;
    std::vector<std::unique_ptr<Transfer>> m_Transfers;
    // Awards asked for or paid in this process: a balance listing one again claims nothing.
    std::set<std::string> m_Claimed;
    // Awards whose claim got no readable answer (the connection failed, a refusal status, a damaged body):
    // the service may have handed them out already, so the next balance reply claims them again.
    std::set<std::string> m_Unanswered;
    int m_RefusedClaims = 0;
    uint64_t m_NonceState;
};
