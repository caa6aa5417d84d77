#pragma once

#include "core/Listener.h"

// Runs the SQL text of command cmdExecSQL on the shared connection (nothing when no connection is
// open; the command still ends done). One instance lives for the whole process.
class TExecSQLListener : public Broker::TCustomListener {
public:
    // The process-wide instance, registered with the broker on first use.
    static TExecSQLListener& Instance();

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};
