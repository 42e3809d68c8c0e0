// The scenes the game program is made of, registered with the frame driver by id.
#pragma once

// Registers the constructor of every scene the game has: the title (0), the challenge stage
// select (3), the stage play (4) and the options (5); installs the frame driver's view
// (cFrameDriverEnvironment) as the play's environment.
void RegisterGameScenes();
