#pragma once
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "game/ads/AdNetworks.h"

namespace game {

// Asks the consent service at start whether consent is required, and shows its form for as
// long as it is.
class GDPR_ZephManager : public engine::Component {
  SP_COMPONENT(GDPR_ZephManager)
 public:
  void Start() override;
  bool hasForm() const { return bool(_consentForm); }

 private:
  void OnConsentInfoUpdated(std::optional<adnet::AdError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<adnet::ConsentForm> consentForm, std::optional<adnet::AdError> error);
  void OnShowForm(std::optional<adnet::AdError> error);
  adnet::ConsentService* Service() const;

  std::shared_ptr<adnet::ConsentForm> _consentForm;
};

}  // namespace game
