// Game.RandomPicker: one weighted draw per category (0, 1, 2) among a group's rows of the random pick
// table; the drawn rows' values go out as eight parallel lists in ascending row id.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{
Game::RandomPickRecord RandomPickerPick(Game::RandomPickTable* table, int32_t id) { return table->GetRecord(id); }
void RandomPickerAppend(System::Collections::ArrayList* list, zentu::vm::ManagedObject* value) { list->Add(value); }
} // namespace

void Game_RandomPicker_ctor(Game::RandomPicker*, const ZentuMethod*) {}
void Game_RandomPicker_cctor(const ZentuMethod*) { Statics_Game_RandomPicker()->Rng = New_System_Random(); }
void Game_RandomPicker_Reseed_Int32(int32_t seed_, const ZentuMethod*)
{
    Statics_Game_RandomPicker()->Rng = New_System_Random_Int32(seed_);
}

int32_t Game_RandomPicker_RollPercent(const ZentuMethod*)
{
    // The upper bound of Random.Next is exclusive, so the roll is 1 to 100. Tested as weight >=
    // roll, a weight of 30 is met by the rolls 1 to 30, a weight of 100 by each roll and a weight
    // of 0 by none.
    return CallVirtual_System_Random_Next_Int32_Int32(Statics_Game_RandomPicker()->Rng, 1, 101);
}

System::Collections::ArrayList* Game_RandomPicker_PickGroup_Int32(int32_t group_, const ZentuMethod*)
{
    Game::RandomPickTable* table = zentu::gen::NotNull(Game::RandomPickTable::Instance());
    const int32_t n = table->GetCount();
    System::Collections::ArrayList* candidates[3] = {
        New_System_Collections_ArrayList(), New_System_Collections_ArrayList(), New_System_Collections_ArrayList()};
    // Row ids run from 1 to the row count, without gaps. Going upwards also leaves each candidate
    // list in ascending id order, which the draw below depends on.
    for (int32_t id = 1; id <= n; ++id)
    {
        const Game::RandomPickRecord r = RandomPickerPick(table, id);
        // The category is used as an index into the three lists, so it has to be range checked
        // first.
        if (r.group == group_ && r.category >= 0 && r.category <= 2)
            RandomPickerAppend(candidates[r.category], BoxInt(id));
    }
    // All three rolls are made up front, even for a category without candidates, so each call
    // takes exactly three values from Rng and a reseeded run does not shift with the table's
    // contents.
    int32_t draws[3];
    for (int32_t& draw : draws)
        draw = Game::RandomPicker::RollPercent();
    // 0 stands for "nothing drawn"; it can't match a row, since ids start at 1.
    int32_t drawn[3] = {};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t k = 0; k < candidates[c]->Count(); ++k)
        {
            const int32_t id = ObjectToInt(candidates[c]->get_Item(k));
            // The first candidate whose weight reaches the roll wins, so weights work as rising
            // thresholds rather than shares. With weights 20, 50 and 100 in id order, a roll of 35
            // passes the first row and takes the second, which therefore has a 30 percent chance.
            if (RandomPickerPick(table, id).weight >= draws[c])
            {
                drawn[c] = id;
                break;
            }
        }

    System::Collections::ArrayList* lists[8];
    for (System::Collections::ArrayList*& list : lists)
        list = New_System_Collections_ArrayList();
    // The table is walked again instead of reading drawn[] in turn, which puts the output in id
    // order: with drawn = {7, 3, 0}, row 3 comes before row 7.
    for (int32_t id = 1; id <= n; ++id)
    {
        const Game::RandomPickRecord r = RandomPickerPick(table, id);
        if (r.group != group_)
            continue;
        if (!((id == drawn[0] && r.category == 0) || (id == drawn[1] && r.category == 1) ||
              (id == drawn[2] && r.category == 2)))
            continue;
        // Each drawn row adds one element to each of the eight lists, so equal indexes belong to
        // the same row. When nothing was drawn the result still holds eight lists, all empty.
        RandomPickerAppend(lists[0], AsObject(r.payload6));
        RandomPickerAppend(lists[1], AsObject(r.payload3));
        RandomPickerAppend(lists[2], BoxInt(r.payload8));
        RandomPickerAppend(lists[3], AsObject(r.payload9));
        RandomPickerAppend(lists[4], AsObject(r.payload10));
        RandomPickerAppend(lists[5], BoxInt(r.payload7));
        RandomPickerAppend(lists[6], BoxInt(id));
        RandomPickerAppend(lists[7], AsObject(r.payload4));
    }
    System::Collections::ArrayList* result = New_System_Collections_ArrayList();
    for (System::Collections::ArrayList* list : lists)
        RandomPickerAppend(result, list);
    return result;
}
