#pragma once

class StandinServer;

// One registration function per area, each in its own <Area>Endpoints.cpp.
// A new area declares its function here and adds one line to registerAll().
namespace Endpoints {

void registerAll(StandinServer &server);

void registerCarList(StandinServer &server);       // carList, car photos
void registerHome(StandinServer &server);          // adInfoList
void registerImages(StandinServer &server);        // uploadImage
void registerLogin(StandinServer &server);         // sendRegCode, login, setPush
void registerPayment(StandinServer &server);       // getMallWeixinPayOrder, mallWeixinCallback, mallAlipayCallback
void registerOrderPayState(StandinServer &server); // orderPayState
void registerCarDetail(StandinServer &server);     // carInfo, collectCar, cancleCollectCar, lineBookingBuyCar
// appointmentOrderList, newCarBuyOrderList, oldCarBuyOrderList, collectCarList, newCarOrderQuoteList,
// quoteList, choiceQuote, choiceNewQuote, appraiseOrder
void registerOrderLists(StandinServer &server);
// carColorList, checkCarState, createNewBuyCary, createNewBuyCarn, createPersonalNewBuyCarn,
// createOldBuyCary, createOldBuyCarn, createPersonalOldBuyCarn
void registerPurchaseOrders(StandinServer &server);
void registerValuation(StandinServer &server); // the valuation service's /service/getUsedCarPrice
// pubilshCar, pubilshCarOrder, myUploadCarList, myReleaseCarList, myCarInfo, downCar
void registerSelling(StandinServer &server);
// washStoreList, sprayStoreList, washServiceList, createWashCarOrder, sparyContent, createSprayOrder,
// washOrderList, sprayOrderList, historyWashOrderList, historySprayOrderList
void registerServices(StandinServer &server);
// memberInfo, goldConsumptionLog, myOrderInfo, shareMemo, shareCallBack, getImage, setImage
void registerUserCentre(StandinServer &server);

} // namespace Endpoints
