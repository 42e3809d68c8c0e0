// The game's music system with its five named slots (title, world map, challenge, options,
// stage): set up at start-up and again when the options are left, only while music is on.
#pragma once

// Starts the music system when the options have music on; nothing otherwise.
void StartGameMusic();
// Shuts the music system down, then starts it again as StartGameMusic does: with music off it
// stays shut down, so later music requests play nothing.
void RestartMusic();
