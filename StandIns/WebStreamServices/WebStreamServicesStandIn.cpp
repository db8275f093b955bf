// Stand-in for the web streams: there are none to update.
#include "StandIns/WebStreamServices/WebStreamServicesStandInControl.h"

namespace WebStreamServicesStandIn
{
namespace
{

void UpdateWebStreams() {}

WebStreamServices MakeTable()
{
    WebStreamServices table{};
    table.UpdateWebStreams = UpdateWebStreams;
    return table;
}
} // namespace
} // namespace WebStreamServicesStandIn

void InstallWebStreamServicesStandIn()
{
    static const WebStreamServices table = WebStreamServicesStandIn::MakeTable();
    InstallWebStreamServices(&table);
}
