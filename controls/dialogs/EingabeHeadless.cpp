/*
 * Finds the headless interaction by a runtime type check, repeated on each call.
 */
#include "EingabeHeadless.h"

#include "UserInteraction.h"

HeadlessInteraction *HeadlessUser()
{
    return dynamic_cast<HeadlessInteraction *>(&UserInteraction::current());
}
