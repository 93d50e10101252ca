#pragma once

// Whether the scheduler made sure who submitted the job: the job then runs
// in the name the scheduler gives it.

// The queue the scheduler runs the job for (PRINTER), and the class the job
// was submitted to if it came through one, must check who submits jobs, else
// anyone could have a job run in another's name. Otherwise the job is held
// (nothing is lost) with what the administrator has to do.
bool queueAuthenticatesSubmitter(const char* jobId);
