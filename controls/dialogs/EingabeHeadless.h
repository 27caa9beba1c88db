#pragma once

class HeadlessInteraction;

// The installed user interaction when it is the headless one (tests, runs without display),
// else nullptr: the small input dialogs put their question to it instead of showing themselves.
HeadlessInteraction *HeadlessUser();
