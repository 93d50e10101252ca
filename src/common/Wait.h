#pragma once

// Pauses in 10 ms slices, letting pending events run after each slice, so
// windows stay responsive (and their handlers may run) during the wait.

// ms / 10 + 1 slices: Wait_Ms(0) and Wait_Ms(5) are one slice, Wait_Ms(100) eleven.
void Wait_Ms(int ms);
// s * 100 + 1 slices.
void Wait_Sec(int seconds);

int waitMsSlices(int ms);
int waitSecSlices(int seconds);
// Sleeps one slice and lets pending events run.
void waitSlice();
