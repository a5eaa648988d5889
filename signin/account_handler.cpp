#include "signin/account_handler.h"

#include "engine/core/log.h"
#include "parse/device_id.h"
#include "shell/app.h"
#include "shell/launch_links.h"
#include "shell/progress.h"
#include "shell/promo_overlay.h"

namespace signin {

parse::BackendSettings backendSettingsFrom(const engine::Settings& settings) {
  parse::BackendSettings b;
  b.appId = settings.text("appId").value_or("");
  b.apiKey = settings.text("apiKey").value_or("");
  b.awsddbAccessKeyId = settings.text("awsddbAccessKeyId").value_or("");
  b.awsddbSecret = settings.text("awsddbSecret").value_or("");
  // The region has a default, so its absence switches nothing off: say which one is used.
  if (settings.has("awsddbRegion"))
    b.awsddbRegion = settings.text("awsddbRegion").value_or(b.awsddbRegion);
  else
    engine::logLine("settings: \"awsddbRegion\" is not set; the table service's region " +
                    b.awsddbRegion + " is used");
  b.https = true;
  return b;
}

AccountHandler::AccountHandler(shell::App& app)
    : app_(app),
      report_([&app](const std::string& status) { shell::stopProgressDialog(app, status); }) {
  const engine::Settings& settings = app.settings();
  const parse::BackendSettings backendSettings = backendSettingsFrom(settings);

  auto deviceId = parse::loadOrCreateDeviceId(app.folders());
  if (!deviceId) engine::logLine("device id: " + deviceId.error());

  dynamodb::ClientSettings tableSettings;
  tableSettings.endpoint = settings.text("tableServiceEndpoint").value_or("");
  tables_ = std::make_unique<dynamodb::Client>(app.http(), app.timers(), tableSettings);

  parse::BackendClientSettings clientSettings;
  clientSettings.serverTimeUrl = settings.text("serverTimeUrl").value_or("");
  clientSettings.deviceId = deviceId ? *deviceId : std::string();
  backend_ = std::make_unique<parse::BackendClient>(app.http(), *tables_, clientSettings);
  poll_ = std::make_unique<parse::GlobalsPoll>(
      *backend_, app.http(), app.folders(),
      parse::GlobalsPollSettings{
          .backendConfigured =
              !backendSettings.awsddbAccessKeyId.empty() && !backendSettings.awsddbSecret.empty(),
          .database = [&app]() -> engine::Database* {
            auto& db = app.state().globalDb;
            return db ? &*db : nullptr;
          },
          .appName1 = app.state().appName1,
          .nowSeconds = [&app] { return app.module<shell::WallClock>().nowSeconds(); },
          .showPromo =
              [&app](const std::string& name, const std::string& clickUrl) {
                app.module<shell::PromoOverlay>().show(name, clickUrl);
              }});

  records_ = std::make_unique<parse::ParseHandler>(parse::ParseHandlerOptions{
      .folders = app.folders(),
      .appName1 = app.state().appName1,
      .activationfilekey = settings.text("activationfilekey").value_or(""),
      .deviceId = deviceId ? *deviceId : std::string(),
      .backend = backendSettings,
      .backendInit =
          [this](const parse::BackendSettings& b) {
            backend_->init(
                {b.appId, b.apiKey, b.https, b.awsddbAccessKeyId, b.awsddbSecret, b.awsddbRegion});
          },
      .getPollFreq = [this](const std::string& column,
                            const std::string& table) { return poll_->getPollFreq(column, table); },
      .queryGlobals =
          [this](const std::string& appname, const std::string& platform) {
            poll_->queryGlobals(appname, platform);
          }});

  const bool keys =
      !backendSettings.awsddbAccessKeyId.empty() && !backendSettings.awsddbSecret.empty();
  if (!keys)
    engine::logLine(
        "sign-in: awsddbAccessKeyId and awsddbSecret are not in the settings; sign-in is off");
  signIn_ = std::make_unique<SignIn>(
      *records_, *backend_,
      SignInSettings{.appname = records_->settings().appname,
                     .deviceName = app.state().deviceName,
                     .maxPhoneNumberLength = records_->settings().maxPhoneNumberLength,
                     .backendConfigured = keys},
      [this](const std::string& status) {
        if (report_) report_(status);
      });
}

AccountHandler::~AccountHandler() {
  if (app_.state().parseHandler == records_.get()) app_.state().parseHandler = nullptr;
}

}  // namespace signin
