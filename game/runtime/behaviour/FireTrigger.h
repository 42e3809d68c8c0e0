// Firing a trigger on a character: the flows with that trigger whose conditions hold start.
#pragma once

class cChara;

void FireTrigger(cChara& chara, int trigger);
