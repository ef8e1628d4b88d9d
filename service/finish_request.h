#pragma once

// Reports the run's counts to the service, if the run has an object id. Then, whatever became of that, writes the
// summary into the log and empties the engine's lists of failed and skipped files.
void SendFinishRequest() noexcept;
