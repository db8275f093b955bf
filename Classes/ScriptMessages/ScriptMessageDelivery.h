// The scripting bridge as the receiver of the player's queued script messages: installed at scripting
// start-up, after the bridge's own table.
#pragma once

// Makes SendMessage over the player's queue call the named method on the script components of each
// receiver, with the message's argument as a managed value (kind 2 a boxed Int32, 3 a boxed Single, 4 a
// string, any other none).
void InstallScriptMessageDelivery();
