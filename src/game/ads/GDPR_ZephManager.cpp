/*
 * Runs the consent dialogue as a chain of callbacks: Start requests the consent state, a
 * successful update with a form available loads the form, and a loaded form is shown if the status
 * calls for it. Closing the form without an error loads it again. The chain ends when the status
 * is no longer 2, when a step reports an error, which is logged, or when there is no service.
 */
#include "game/ads/GDPR_ZephManager.h"

#include "engine/Log.h"

namespace game {
using engine::Log;

SP_DEFINE_COMPONENT(GDPR_ZephManager, engine::Component)
void GDPR_ZephManager::Reflect(engine::TypeBuilder<GDPR_ZephManager>& t) {
  t.Computed("_consentForm", [](const GDPR_ZephManager& g) { return engine::Json(g.hasForm()); });
}

// Looked up anew at each step, since the callbacks run later; null means there is no primary
// network.
adnet::ConsentService* GDPR_ZephManager::Service() const {
  adnet::PrimaryAdNetwork* p = adnet::CurrentNetworks().primary;
  return p ? &p->Consent() : nullptr;
}

void GDPR_ZephManager::Start() {
  adnet::ConsentService* s = Service();
  if (!s) return;
  adnet::ConsentDebugSettings debug;
  debug.DebugGeography = 1;  // EEA
  adnet::ConsentRequestParameters params;
  params.TagForUnderAgeOfConsent = false;
  params.DebugSettings = debug;
  engine::Ref<GDPR_ZephManager> self(this);
  s->Update(params, [self](std::optional<adnet::AdError> e) {
    if (self) self->OnConsentInfoUpdated(std::move(e));
  });
}

void GDPR_ZephManager::OnConsentInfoUpdated(std::optional<adnet::AdError> error) {
  if (error) {
    Log::Error(error->ToString());
    return;
  }
  if (adnet::ConsentService* s = Service(); s && s->IsConsentFormAvailable()) LoadConsentForm();
}

void GDPR_ZephManager::LoadConsentForm() {
  adnet::ConsentService* s = Service();
  if (!s) return;
  engine::Ref<GDPR_ZephManager> self(this);
  s->LoadForm([self](std::shared_ptr<adnet::ConsentForm> f, std::optional<adnet::AdError> e) {
    if (self) self->OnLoadConsentForm(std::move(f), std::move(e));
  });
}

void GDPR_ZephManager::OnLoadConsentForm(std::shared_ptr<adnet::ConsentForm> consentForm,
                                         std::optional<adnet::AdError> error) {
  if (error) {
    Log::Error(error->ToString());
    return;
  }
  // Kept even when the status asks for no showing, so hasForm tells of a loaded form, not of a
  // shown one.
  _consentForm = std::move(consentForm);
  adnet::ConsentService* s = Service();
  if (!s || s->ConsentStatus() != 2 || !_consentForm) return;
  engine::Ref<GDPR_ZephManager> self(this);
  _consentForm->Show([self](std::optional<adnet::AdError> e) {
    if (self) self->OnShowForm(std::move(e));
  });
}

void GDPR_ZephManager::OnShowForm(std::optional<adnet::AdError> error) {
  if (error) {
    Log::Error(error->ToString());
    return;
  }
  // OnLoadConsentForm checks the status again after this load, which is what stops the loop.
  LoadConsentForm();
}

}  // namespace game
