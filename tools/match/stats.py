"""What a match's games say about the difference in strength.

Elo from a score s is -400 log10(1/s - 1) (the logistic model). Its 95 %
interval comes from the variance of the results: per game (trinomial: win,
draw, loss) and per opening pair, the two games of one opening with colours
swapped (pentanomial: 0, 1/2, 1, 3/2, 2 points), which also takes in how much
the opening itself decides. The SPRT is the generalised SPRT on the
pentanomial pairs: for each hypothesis score (s0, s1, from the two Elo
bounds) the distribution over the five pair results nearest the observed one
whose mean is that score (the maximum-likelihood one under that constraint),
and LLR = sum of n_i ln(p1_i / p0_i). It accepts H1 at ln((1 - beta) / alpha)
and H0 at ln(beta / (1 - alpha)). The exact form matters early: the normal
approximation N (s1 - s0) (2 m - s0 - s1) / (2 v) divides by a variance that
a handful of pairs all alike make almost zero, and "decides" after one pair.
"""
import math

Z95 = 1.959964


def elo(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1)


def score_of(elo_diff):
    return 1 / (1 + 10 ** (-elo_diff / 400))


def _mean_var(values, weights):
    n = sum(weights)
    mean = sum(v * w for v, w in zip(values, weights)) / n
    var = sum(w * (v - mean) ** 2 for v, w in zip(values, weights)) / n
    return n, mean, var


def interval(values, weights):
    """(Elo, +-half width of the 95 % interval) from scores per unit."""
    n, mean, var = _mean_var(values, weights)
    if var <= 0:
        return elo(mean), math.inf  # results all alike: no measure of spread yet
    se = math.sqrt(var / n)
    lo, hi = elo(mean - Z95 * se), elo(mean + Z95 * se)
    if not (math.isfinite(lo) and math.isfinite(hi)):
        return elo(mean), math.inf  # a score of 0 or 1 is in reach: no bound
    return elo(mean), (hi - lo) / 2


def trinomial(wins, draws, losses):
    return interval((1.0, 0.5, 0.0), (wins, draws, losses))


def pentanomial(pairs):
    """pairs: a list of five counts, pairs scoring 0, 1/2, 1, 3/2, 2 points."""
    return interval((0.0, 0.25, 0.5, 0.75, 1.0), pairs)


def _constrained(values, counts, target):
    """The distribution over values of mean `target` that makes the counts
    likeliest: p_i = (n_i / N) / (1 + lam (x_i - target)), with lam the root
    of sum n_i (x_i - target) / (1 + lam (x_i - target)) = 0, found by
    bisection where every denominator stays positive."""
    n = sum(counts)
    d = [x - target for x in values]
    lo = -1 / max(d) if max(d) > 0 else -1e9
    hi = -1 / min(d) if min(d) < 0 else 1e9
    lo, hi = lo + 1e-12 * abs(lo), hi - 1e-12 * abs(hi)

    def slope(lam):
        return sum(c * x / (1 + lam * x) for c, x in zip(counts, d))

    for _ in range(200):
        mid = (lo + hi) / 2
        if slope(mid) > 0:
            lo = mid
        else:
            hi = mid
    lam = (lo + hi) / 2
    p = [c / n / (1 + lam * x) for c, x in zip(counts, d)]
    total = sum(p)
    return [q / total for q in p]


class Sprt:
    def __init__(self, elo0, elo1, alpha, beta):
        self.elo0, self.elo1, self.alpha, self.beta = elo0, elo1, alpha, beta
        self.lower = math.log(beta / (1 - alpha))
        self.upper = math.log((1 - beta) / alpha)

    def llr(self, pairs):
        if sum(pairs) < 1:
            return 0.0
        # An empty bucket stands for a thousandth of a pair, as is usual, so
        # that a distribution can still put weight there.
        pairs = [c if c > 0 else 1e-3 for c in pairs]
        values = (0.0, 0.25, 0.5, 0.75, 1.0)
        p0 = _constrained(values, pairs, score_of(self.elo0))
        p1 = _constrained(values, pairs, score_of(self.elo1))
        return sum(n * math.log(a / b) for n, a, b in zip(pairs, p1, p0))

    def verdict(self, llr):
        if llr >= self.upper:
            return "H1"
        if llr <= self.lower:
            return "H0"
        return None
