#pragma once

#include <QString>
#include <exception>

// The readable class name of an exception ("EDatabaseError", "sql::EDatabaseError"), kept by failed
// commands beside the message.
QString ExceptionClassName(const std::exception& e);
