// The registration lists of a whole engine build: the built-in classes, then the optional modules'.
#pragma once

// Calls the registration thunk of every built-in class that exists in this build, then the optional
// modules' class registrations. Runs before InitializeClasses.
void RegisterAllClasses();
