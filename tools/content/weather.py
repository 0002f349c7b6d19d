"""The weather package's effects in the gameplay scenes: rain streaks, lightning with thunder,
and the sky they change. They follow the weather panel, so a clear day shows none of them."""

from ui import obj, comp


def effects():
    return obj("WeatherEffects", [
        comp("StreakRenderer", color=[0.72, 0.78, 0.9, 0.4]),
        comp("RainEffect"),
        comp("LightningEffect", thunder="WeatherEffects/Thunder"),
        comp("WeatherSky", lightning="WeatherEffects"),
    ], [obj("Thunder", [comp("AudioSource", clip="Sounds/Thunder", loop=False, playOnAwake=False)])])
