#pragma once

// The early report of R3817's exit status to the session agent that started
// it (see kStatusFdVariable): the job is finished for the printing system
// once its result is complete, while the window stays open in the session.
// Before that, to an agent that reads them (kStatusPagesVariable), the
// progress of the conversion.
class StatusChannel {
public:
    // Takes the stream socket named in the environment: the variable is
    // removed and the descriptor kept from the programs this one starts.
    // Anything but an open stream socket above the standard descriptors is
    // left alone.
    static StatusChannel take();

    // Writes "PAGES <pages>\n" when the agent reads progress; never waits
    // for the agent (a line it is not ready for is left out).
    void pagesDone(int pages);

    // Writes "<status>\n" and closes the socket; later calls do nothing.
    void report(int status);

private:
    int fd_ = -1;
    bool pages_ = false; // the agent reads progress lines
};
