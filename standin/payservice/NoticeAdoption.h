#pragma once

class QJsonValue;
class StandinServer;
struct StandinReply;

// Notices an earlier app version kept on the phone (PaymentNotices/<ticket>.json), handed to the
// services at the app's start: from then on the services own the payment and owe its notice, or
// judged that no money was taken.
namespace NoticeAdoption {

// `notice` is the kept file's JSON object; refused when it cannot be read as one, when its body
// is not its service's signed notice, or when its claim names another trade, order or amount
// than that notice signed: only the service's signed word is believed, never the phone's.
StandinReply adopt(StandinServer &server, const QJsonValue &notice);

} // namespace NoticeAdoption
