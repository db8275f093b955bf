// Stand-in for the GUI manager: no GUI exists, so no event is consumed.
#include "StandIns/GUIServices/GUIServicesStandInControl.h"

namespace GUIServicesStandIn
{
namespace
{

void GUIManagerProcessInput() {}

bool GUIManagerEventConsumed() { return false; }

void GUIManagerRepaint() {}

void GUIManagerEndFrame() {}

void LoadDefaultGUIFont(const char* name) {}

GUIServices MakeTable()
{
    GUIServices table{};
    table.GUIManagerProcessInput = GUIManagerProcessInput;
    table.GUIManagerEventConsumed = GUIManagerEventConsumed;
    table.GUIManagerRepaint = GUIManagerRepaint;
    table.GUIManagerEndFrame = GUIManagerEndFrame;
    table.LoadDefaultGUIFont = LoadDefaultGUIFont;
    return table;
}
} // namespace
} // namespace GUIServicesStandIn

void InstallGUIServicesStandIn()
{
    static const GUIServices table = GUIServicesStandIn::MakeTable();
    InstallGUIServices(&table);
}
