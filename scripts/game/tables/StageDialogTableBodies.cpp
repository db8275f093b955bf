// The stage dialog table: stage id to the number of lines of that stage's story dialog. A stage the table
// does not list has a zero record; asking before the table was loaded raises NullReferenceException.
#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using namespace game::tables;

GAME_ID_TABLE_MEMBERS(StageDialogTable, StageDialogRecord, "Stage Dialog Table", "tables/stage_dialogs",
                      "StageDialogTable: the table component could not be created")

Game::StageDialogRecord Game_StageDialogTable_GetRecord_Int32(int32_t stageId_, const ZentuMethod*)
{
    return RecordOf<Game::StageDialogRecord>(Statics_Game_StageDialogTable()->s_Records, stageId_);
}

void Game_StageDialogTable_AddRow_StringArray(Game::StageDialogTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::StageDialogRecord r{};
    r.stageId = IntColumn(columns_, 0);
    r.lineCount = IntColumn(columns_, 1);
    Game::StageDialogTable::Add(r.stageId, r);
}
