// The steps of the game's start, from its report log to the running frames, so that a start
// that cannot go on never ends without a word: whichever path it ends by, the player sees one
// box and the report log's last line names the step.
#pragma once

// Begins a start: no step is under way, nothing has been declined, and the closes the program
// asks for itself (ProgramCloseRequests) are counted from here. Until EndStartSteps every box
// (MesBox) first drops the keys typed ahead of it (DropKeysTypedAhead).
void BeginStartSteps();
// The start has come to its end (the game runs): boxes no longer drop keys.
void EndStartSteps();
// A box or dialog of the start takes the keyboard as it shows: keys typed ahead of it and still
// queued for this thread would go to it, and an Esc or Alt+F4 among them would close it before it
// is seen. They are taken out, with one report-log line counting the presses; a close among them
// is asked of the window the key went to, as the key would have asked it, and there waits for
// the start's end as every close asked during the start does.
void DropKeysTypedAhead();
// The step now under way, named in the box and the log line of a start that ends in it (a
// string that lives as long as the program). Boxes are counted per step: a failure whose step
// showed one has said why.
void SetStartStep(const char* step);
const char* StartStep();
// The player chose to end the start (No to a question, Cancel in a dialog): the line goes to
// the report log, and the end shows no box.
void DeclineStart(const char* reportLine);
bool StartDeclined();
// Whether the program asked to close its main window since BeginStartSteps: a fatal error
// whose close came while the start was under way.
bool StartCloseAsked();

// Ends a start that cannot go on; nothing more when the player declined. Else
// "ゲームを開始できませんでした！（step）" goes to the report log, naming the step that failed:
// the step in which the program asked to close, else the step under way. Unless that step
// showed a box, the same text is shown in a box, with any WM_QUIT or WM_CLOSE queued for this thread
// taken out first (a box's own loop would end on the one and destroy its owner on the other
// before the box is seen). Returns the number of boxes this showed (0 or 1).
int ReportFailedStart();
