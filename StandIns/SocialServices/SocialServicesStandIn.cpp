// Stand-in for the social platform: the service is unavailable, so no callback is due.
#include "StandIns/SocialServices/SocialServicesStandInControl.h"

namespace SocialServicesStandIn
{
namespace
{

void PumpGameCenterCallbacks() {}

SocialServices MakeTable()
{
    SocialServices table{};
    table.PumpGameCenterCallbacks = PumpGameCenterCallbacks;
    return table;
}
} // namespace
} // namespace SocialServicesStandIn

void InstallSocialServicesStandIn()
{
    static const SocialServices table = SocialServicesStandIn::MakeTable();
    InstallSocialServices(&table);
}
