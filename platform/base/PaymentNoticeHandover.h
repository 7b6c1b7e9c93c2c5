#pragma once

#include <QString>

#include <functional>

// Earlier versions of the app kept the merchant's payment notices in the data folder
// (PaymentNotices/<ticket>.json) until the merchant took them. The payment services' server owes
// them now: each is handed to it and deleted once it says it has it. A file it refuses, or one
// it was not asked about (no answer), stays for the next start; set-asides (.unreadable) and
// locks (.lock) are left as they are.
namespace PaymentNoticeHandover {

// Where earlier versions kept them.
QString folder();
// Hands every kept notice over; `done` (optional) runs once every answer is in.
void handOverKept(std::function<void()> done = {});

} // namespace PaymentNoticeHandover
